/*
 * Picks the best picture in Windows icon bytes and decodes it into a premultiplied Bitmap.
 * read_directory parses and orders the entries. decode_ico tries them in that order, hands each
 * one's bytes to the PNG decoder or to IconBitmap, and stops at the first that decodes. IconBitmap
 * first works out, in 64-bit arithmetic, where the palette, colour rows and mask rows lie, checks
 * that they end inside the entry, then reads the rows bottom-up.
 */
#include "platform/gfx/ico_decoder.h"

#include "platform/gfx/picture_decoder.h"
#include "platform/gfx/png_decoder.h"

#include <algorithm>
#include <vector>

namespace gfx {

namespace {

constexpr std::size_t directory_size = 6;
constexpr std::size_t entry_size = 16;
constexpr std::uint32_t info_header_size = 40;

// Little-endian, like all of the format's fields.
std::uint32_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return read_u16(bytes, at) | (read_u16(bytes, at + 2) << 16);
}

struct IconEntry {
    int width = 0;
    int height = 0;
    int bit_count = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

std::vector<IconEntry> read_directory(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < directory_size || read_u16(bytes, 0) != 0 || read_u16(bytes, 2) != 1)
        return {};
    // The whole table must fit: 3 entries need 6 + 3 * 16 = 54 bytes.
    std::size_t count = read_u16(bytes, 4);
    if (bytes.size() < directory_size + count * entry_size)
        return {};
    std::vector<IconEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = directory_size + i * entry_size;
        // A width or height byte of 0 stands for 256.
        entries.push_back({bytes[at] ? bytes[at] : 256, bytes[at + 1] ? bytes[at + 1] : 256,
                           int(read_u16(bytes, at + 6)), read_u32(bytes, at + 8),
                           read_u32(bytes, at + 12)});
    }
    // The largest first, then the deepest.
    std::stable_sort(entries.begin(), entries.end(), [](const IconEntry& a, const IconEntry& b) {
        // The sort is stable, so entries of equal area and depth keep their file order. A 48 by 48
        // at 8 bits (area 2304) comes before a 32 by 32 at 32 bits (area 1024).
        long long area_a = static_cast<long long>(a.width) * a.height;
        long long area_b = static_cast<long long>(b.width) * b.height;
        return area_a != area_b ? area_a > area_b : a.bit_count > b.bit_count;
    });
    return entries;
}

// A bottom-up device-independent bitmap of twice the icon's height: colours, then the mask.
class IconBitmap {
public:
    static std::optional<Bitmap> decode(std::span<const std::uint8_t> dib, DecodeMemory& memory) {
        IconBitmap reader(dib);
        if (!reader.read_header())
            return std::nullopt;
        return reader.read_pixels(memory);
    }

private:
    explicit IconBitmap(std::span<const std::uint8_t> dib) : m_dib(dib) {}

    bool read_header() {
        if (m_dib.size() < info_header_size)
            return false;
        std::uint32_t header_size = read_u32(m_dib, 0);
        auto width = static_cast<std::int32_t>(read_u32(m_dib, 4));
        auto doubled_height = static_cast<std::int32_t>(read_u32(m_dib, 8));
        m_bit_count = int(read_u16(m_dib, 14));
        std::uint32_t compression = read_u32(m_dib, 16);
        std::uint32_t colors_used = read_u32(m_dib, 32);
        bool known_depth = m_bit_count == 1 || m_bit_count == 4 || m_bit_count == 8 ||
                           m_bit_count == 24 || m_bit_count == 32;
        // Width and half the stored height must each be within Bitmap::max_side, and compression 0
        // is the only layout read.
        if (header_size < info_header_size || header_size > m_dib.size() || !known_depth ||
            compression != 0 || width <= 0 || width > Bitmap::max_side || doubled_height < 2 ||
            doubled_height / 2 > Bitmap::max_side)
            return false;
        m_size = {width, doubled_height / 2};
        // The palette holds colors_used entries, capped at 2 to the bit count, or the full count
        // when colors_used is 0.
        if (m_bit_count <= 8)
            m_palette_size = colors_used ? std::min<std::uint64_t>(colors_used, 1u << m_bit_count)
                                         : 1u << m_bit_count;
        // Deeper pictures may still store colors_used entries; they are skipped to reach the
        // colour rows.
        std::uint64_t stored_palette =
            m_bit_count <= 8 && colors_used == 0 ? m_palette_size : colors_used;
        m_palette_at = header_size;
        m_colors_at = m_palette_at + stored_palette * 4;
        // Rows are padded to 4 bytes: 20 pixels at 4 bits take 12 bytes, and their mask row takes
        // 4.
        m_colors_stride = (std::uint64_t(width) * m_bit_count + 31) / 32 * 4;
        m_mask_at = m_colors_at + m_colors_stride * m_size.height;
        m_mask_stride = (std::uint64_t(width) + 31) / 32 * 4;
        // Offsets are 64-bit, so these sums of 32-bit fields cannot wrap before the comparison.
        return m_mask_at + m_mask_stride * m_size.height <= m_dib.size();
    }

    std::uint32_t palette_word(std::uint32_t index) const {
        if (index >= m_palette_size)
            return 0;
        return 0xFF000000 | (read_u32(m_dib, m_palette_at + index * 4) & 0xFFFFFF);
    }

    // The unpremultiplied colour of pixel x of a stored row.
    std::uint32_t color_at(std::uint64_t row_at, int x) const {
        switch (m_bit_count) {
        case 32:
            return read_u32(m_dib, row_at + std::uint64_t(x) * 4);
        case 24: {
            std::uint64_t at = row_at + std::uint64_t(x) * 3;
            // 24-bit pixels are stored blue, green, red and are always opaque.
            return 0xFF000000 | m_dib[at] | (m_dib[at + 1] << 8) | (m_dib[at + 2] << 16);
        }
        default: {
            std::uint64_t bit = std::uint64_t(x) * m_bit_count;
            std::uint32_t byte = m_dib[row_at + bit / 8];
            // Pixels pack from the high bit: at 4 bits, x 2 is the high nibble of byte 1 (shift 4)
            // and x 3 the low nibble (shift 0).
            int shift = 8 - m_bit_count - int(bit % 8);
            return palette_word((byte >> shift) & ((1u << m_bit_count) - 1));
        }
        }
    }

    bool masked(std::uint64_t row_at, int x) const {
        // A set mask bit, read from the high bit down, marks a transparent pixel.
        return (m_dib[row_at + std::uint64_t(x) / 8] >> (7 - x % 8)) & 1;
    }

    // A 32-bit entry whose alpha is zero throughout predates alpha and uses its mask.
    bool has_alpha() const {
        if (m_bit_count != 32)
            return false;
        // At 32 bits the rows have no padding, so this span holds exactly the pixels.
        for (std::uint64_t at = m_colors_at; at < m_mask_at; at += 4)
            if (m_dib[at + 3])
                return true;
        return false;
    }

    std::optional<Bitmap> read_pixels(DecodeMemory& memory) const {
        auto bitmap = memory.bitmap_for_overwrite(m_size);
        if (!bitmap)
            return std::nullopt;
        bool alpha = has_alpha();
        for (int y = 0; y < m_size.height; ++y) {
            // Rows are stored bottom-up: with height 16, output row 0 comes from stored row 15.
            std::uint64_t stored_row = std::uint64_t(m_size.height - 1 - y);
            std::uint64_t colors_row = m_colors_at + stored_row * m_colors_stride;
            std::uint64_t mask_row = m_mask_at + stored_row * m_mask_stride;
            std::uint32_t* out = bitmap->scanline(y);
            for (int x = 0; x < m_size.width; ++x) {
                std::uint32_t color = color_at(colors_row, x);
                // Without alpha the mask decides: masked pixels become transparent black and the
                // rest become opaque.
                if (!alpha)
                    color = masked(mask_row, x) ? 0 : color | 0xFF000000;
                out[x] = premultiply(color);
            }
        }
        return bitmap;
    }

    std::span<const std::uint8_t> m_dib;
    Size m_size;
    int m_bit_count = 0;
    std::uint64_t m_palette_size = 0;
    std::uint64_t m_palette_at = 0;
    std::uint64_t m_colors_at = 0;
    std::uint64_t m_colors_stride = 0;
    std::uint64_t m_mask_at = 0;
    std::uint64_t m_mask_stride = 0;
};

// An entry that fails gives back what it took, so the next entry has the same budget.
std::optional<Bitmap> decode_entry(std::span<const std::uint8_t> data, DecodeMemory& memory) {
    std::size_t held_before = memory.held();
    // Entries that sniff_picture_format identifies as PNG go to the PNG decoder; all others are
    // read as bitmaps.
    auto bitmap = sniff_picture_format(data) == PictureFormat::png
                      ? decode_png(data, memory)
                      : IconBitmap::decode(data, memory);
    if (!bitmap)
        memory.give_back(memory.held() - held_before);
    return bitmap;
}

} // namespace

std::optional<Bitmap> decode_ico(std::span<const std::uint8_t> bytes, DecodeMemory& memory) {
    for (const IconEntry& entry : read_directory(bytes)) {
        // Written as two comparisons so offset + size is never formed; an entry reaching past the
        // file is skipped rather than failing the icon.
        if (entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
            continue;
        if (auto bitmap = decode_entry(bytes.subspan(entry.offset, entry.size), memory))
            return bitmap;
    }
    return std::nullopt;
}

std::optional<Bitmap> decode_ico(std::span<const std::uint8_t> bytes) {
    return decode_within_budget(
        [bytes](DecodeMemory& memory) { return decode_ico(bytes, memory); });
}

} // namespace gfx
