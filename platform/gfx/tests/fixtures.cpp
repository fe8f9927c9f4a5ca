/*
 * Builds test picture files in memory. PNG goes through libpng into a byte vector, and JPEG goes
 * through libjpeg into a memory buffer that is copied out and freed. GIF and icon files are
 * written by hand from layout structs. Each PNG and JPEG writer has a matching function that gives
 * the colour a decoder should read back at a pixel, and both sides use the same pattern formulas.
 * Library errors go to handlers that print and abort, so a make call either returns a finished
 * file or ends the process. The icon writer builds every payload before its directory, because
 * each entry needs a size and an offset.
 */
#include "platform/gfx/tests/fixtures.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <string_view>
#include <zlib.h>

namespace gfx::fixtures {

// Each channel is a linear formula in x and y cut to a byte, so neighbouring pixels differ in
// every channel. Alpha stays in 56..255 because the modulo term is below 200. Example: x=1, y=2
// gives alpha 255-59=196, red 43, green 127, blue 90.
Argb pattern_color(int x, int y, bool with_alpha) {
    auto a = with_alpha ? std::uint8_t(255 - (x * 37 + y * 11) % 200) : std::uint8_t(255);
    return argb(a, std::uint8_t(x * 40 + 3), std::uint8_t(y * 60 + 7), std::uint8_t((x + y) * 30));
}

namespace {

// The fixtures are always valid; a failure is a fault of the test itself.
void fail_png(png_structp, png_const_charp message) {
    std::fprintf(stderr, "fixture PNG: %s\n", message);
    // Aborting keeps control from ever returning into libpng after an error, so make_png sets up
    // no jump buffer.
    std::abort();
}

// Appends each block libpng emits to the Bytes that make_png registered as the io pointer, so the
// file builds up in write order.
void write_bytes(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// The output is a vector, so there is nothing to flush.
void flush_bytes(png_structp) {}

// The IHDR colour type and bit depth for a kind, with its samples per pixel.
struct PngLayout {
    int color_type;
    int depth;
    int channels;
};

// The palette kind stores one 8-bit index per pixel, and gray1 packs eight pixels into each byte.
// The zero layout at the end is reached only with a value outside the enum.
PngLayout layout_of(PngKind kind) {
    switch (kind) {
    case PngKind::rgba8:
    case PngKind::rgba8_interlaced:
        return {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4};
    case PngKind::rgb8:
        return {PNG_COLOR_TYPE_RGB, 8, 3};
    case PngKind::gray8:
        return {PNG_COLOR_TYPE_GRAY, 8, 1};
    case PngKind::gray_alpha8:
        return {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2};
    case PngKind::rgba16:
        return {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4};
    case PngKind::palette8_trns:
        return {PNG_COLOR_TYPE_PALETTE, 8, 1};
    case PngKind::gray1:
        return {PNG_COLOR_TYPE_GRAY, 1, 1};
    }
    return {};
}

// Number of entries in the palette written for palette8_trns; palette_index always stays below it.
constexpr int palette_size = 16;

// Arguments are alpha, red, green, blue. Alpha rises with the index, so entry 0 is fully
// transparent through tRNS. Example: index 2 gives alpha 32, red 30, green 237, blue 6.
Argb palette_color(int index) {
    return argb(std::uint8_t(index * 16), std::uint8_t(index * 15), std::uint8_t(255 - index * 9),
                std::uint8_t(index * 3));
}

// Example: x=3, y=7 gives (3+14)%16 = 1.
int palette_index(int x, int y) {
    return (x + 2 * y) % palette_size;
}

// Samples of one row, before packing to the bit depth.
std::vector<unsigned> row_samples(PngKind kind, int y, int width) {
    std::vector<unsigned> samples;
    for (int x = 0; x < width; ++x) {
        Argb c = pattern_color(x, y, true);
        switch (kind) {
        case PngKind::rgba8:
        case PngKind::rgba8_interlaced:
            // RGBA kinds take the pattern colour as it is, alpha included.
            samples.insert(samples.end(), {red_of(c), green_of(c), blue_of(c), alpha_of(c)});
            break;
        case PngKind::rgb8:
            samples.insert(samples.end(), {red_of(c), green_of(c), blue_of(c)});
            break;
        case PngKind::gray8:
            // Gray kinds use the red channel as the gray level; expected_png_color mirrors this.
            samples.push_back(red_of(c));
            break;
        case PngKind::gray_alpha8:
            samples.insert(samples.end(), {red_of(c), alpha_of(c)});
            break;
        case PngKind::rgba16:
            // Multiplying by 257 widens a byte to 16 bits exactly: 0xAB becomes 0xABAB, whose high
            // byte is the 8-bit value.
            for (unsigned v : {red_of(c), green_of(c), blue_of(c), alpha_of(c)})
                samples.push_back(v * 257);
            break;
        case PngKind::palette8_trns:
            // The palette kind stores the index, not the colour.
            samples.push_back(unsigned(palette_index(x, y)));
            break;
        case PngKind::gray1:
            // One-bit gray: white where x+y is a multiple of 3, black elsewhere.
            samples.push_back((x + y) % 3 == 0);
            break;
        }
    }
    return samples;
}

// Packs samples into the row layout libpng takes. 16-bit samples become two bytes, high byte
// first. 8-bit samples become single bytes. Any other depth, here only 1, is packed as bits from
// the most significant end.
std::vector<unsigned char> pack_row(const std::vector<unsigned>& samples, int depth) {
    std::vector<unsigned char> row;
    if (depth == 16) {
        for (unsigned v : samples)
            row.insert(row.end(),
                       {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    } else if (depth == 8) {
        row.assign(samples.begin(), samples.end());
    } else {
        // The byte count rounds up: 10 samples need 2 bytes, and the last 6 bits stay zero.
        row.assign((samples.size() + 7) / 8, 0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            row[i / 8] |= static_cast<unsigned char>(samples[i] << (7 - i % 8));
    }
    return row;
}

} // namespace

// Derived from the same pattern as row_samples. rgba16 returns the 8-bit colour, because a byte
// times 257 scales back to that byte.
Argb expected_png_color(PngKind kind, int x, int y) {
    Argb c = pattern_color(x, y, true);
    switch (kind) {
    case PngKind::rgba8:
    case PngKind::rgba8_interlaced:
    case PngKind::rgba16:
        return c;
    case PngKind::rgb8:
        // RGB carries no alpha, so the decoded pixel is opaque.
        return c | 0xFF000000;
    case PngKind::gray8:
        // Gray repeats the red channel in all three colour channels and is opaque; gray_alpha8
        // below keeps the pattern's alpha.
        return argb(255, red_of(c), red_of(c), red_of(c));
    case PngKind::gray_alpha8:
        return argb(alpha_of(c), red_of(c), red_of(c), red_of(c));
    case PngKind::palette8_trns:
        // The palette entry, including the alpha it gets through tRNS.
        return palette_color(palette_index(x, y));
    case PngKind::gray1:
        return (x + y) % 3 == 0 ? 0xFFFFFFFF : 0xFF000000;
    }
    return 0;
}

Bytes make_png(PngKind kind, int width, int height) {
    Bytes out;
    PngLayout layout = layout_of(kind);
    // With fail_png as the error function, any libpng error aborts instead of returning to this
    // code.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_png, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, write_bytes, flush_bytes);
    // Only rgba8_interlaced uses Adam7; png_write_image makes the passes itself from the full set
    // of rows.
    bool interlaced = kind == PngKind::rgba8_interlaced;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.depth,
                 layout.color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // PLTE and tRNS must be set before png_write_info, which emits them ahead of the image data.
    if (kind == PngKind::palette8_trns) {
        png_color colors[palette_size];
        png_byte alphas[palette_size];
        for (int i = 0; i < palette_size; ++i) {
            Argb c = palette_color(i);
            colors[i] = {red_of(c), green_of(c), blue_of(c)};
            alphas[i] = alpha_of(c);
        }
        png_set_PLTE(png, info, colors, palette_size);
        png_set_tRNS(png, info, alphas, palette_size, nullptr);
    }
    png_write_info(png, info);
    std::vector<std::vector<unsigned char>> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(pack_row(row_samples(kind, y, width), layout.depth));
    // png_write_image takes an array of row pointers; rows must stay alive, and unresized, until
    // the write ends.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Patches the IHDR fields in place, so the input must begin with the signature and an IHDR chunk,
// as make_png writes.
Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), length (4), "IHDR" (4), then width and height, big-endian.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = std::uint8_t(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // Recomputes the IHDR checksum with zlib's crc32, which uses the same CRC as PNG. It covers
    // bytes 12 to 28, the 4 type bytes plus 13 data bytes, and is stored at 29.
    put(29, std::uint32_t(crc32(0, png.data() + 12, 17)));
    return png;
}

// Linear ramps: red across x, green down y, blue fixed at 128, opaque. max(1, ...) avoids dividing
// by zero when the width or height is 1. Example: width 5, x=2 gives red 510/4 = 127.
Argb pattern_jpeg_color(int x, int y, int width, int height) {
    return argb(255, std::uint8_t(x * 255 / std::max(1, width - 1)),
                std::uint8_t(y * 255 / std::max(1, height - 1)), 128);
}

namespace {

// Formats libjpeg's pending message, prints it and aborts, so make_jpeg needs no recovery path.
void fail_jpeg(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    std::fprintf(stderr, "fixture JPEG: %s\n", message);
    std::abort();
}

// One DC scan pair and, for each AC coefficient, a first scan and a refinement.
std::vector<jpeg_scan_info> many_scans_script() {
    std::vector<jpeg_scan_info> scans;
    // Fields are scan component count, component index, Ss, Se, Ah, Al. The DC first scan uses
    // point transform 1, and its refinement follows with Ah 1, Al 0.
    scans.push_back({1, {0}, 0, 0, 0, 1});
    scans.push_back({1, {0}, 0, 0, 1, 0});
    // One first scan per AC coefficient 1..63 at Al 1, then one refinement each, for 2+63+63 = 128
    // scans on component 0 alone.
    for (int k = 1; k < 64; ++k)
        scans.push_back({1, {0}, k, k, 0, 1});
    for (int k = 1; k < 64; ++k)
        scans.push_back({1, {0}, k, k, 1, 0});
    return scans;
}

} // namespace

namespace {

// The inks that print `color`: black takes what no channel reaches, the others the rest.
std::array<std::uint8_t, 4> inks_for(Argb color, bool inverted) {
    unsigned channels[3] = {red_of(color), green_of(color), blue_of(color)};
    // The brightest channel, at least 1 so the division below cannot be by zero. Black ink is 255
    // minus it.
    unsigned free_of_black = std::max({channels[0], channels[1], channels[2], 1u});
    std::array<std::uint8_t, 4> inks{};
    // Each colour ink is its channel scaled by 255/brightest, rounded, then inverted. Example:
    // (255,127,128) gives cyan 0, magenta 128, yellow 127 and black 0.
    for (int i = 0; i < 3; ++i)
        inks[std::size_t(i)] = std::uint8_t(
            255 - std::min(255u, (channels[i] * 255 + free_of_black / 2) / free_of_black));
    inks[3] = std::uint8_t(255 - free_of_black);
    // Inverted for cmyk_adobe and ycck_adobe, where the stored values are 255 minus the ink
    // amounts.
    if (inverted)
        for (std::uint8_t& ink : inks)
            ink = std::uint8_t(255 - ink);
    return inks;
}

} // namespace

// Keeps the 8 signature bytes and the 25-byte IHDR chunk (length, type, 13 data bytes, CRC). It
// then appends a declared length that the three following data bytes do not fill, and no CRC.
Bytes png_with_declared_chunk(const char (&type)[5], std::uint32_t length) {
    Bytes png = make_png(PngKind::rgba8, 1, 1);
    png.resize(8 + 25); // the signature and the header chunk
    // Length bytes go most significant first, as PNG chunk lengths are big-endian.
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(std::uint8_t(length >> shift));
    // Copies four characters only, leaving out the terminating null of type.
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), {'a', 'b', 'c'});
    return png;
}

// libjpeg needs this order. The input colour space and component count come before
// jpeg_set_defaults, which builds the component setup from them. The colour space change, quality
// and scan script come after it and before jpeg_start_compress.
Bytes make_jpeg(int width, int height, JpegOptions options) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    error.error_exit = fail_jpeg;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates buffer and fills in size; both are final after jpeg_finish_compress,
    // and the buffer is released with free.
    jpeg_mem_dest(&info, &buffer, &size);
    // many_scans forces gray, because its script names component 0 only.
    bool gray = options.gray || options.many_scans;
    bool ink = options.ink != JpegInk::none;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // Ink kinds feed four samples per pixel as CMYK input.
    info.input_components = gray ? 1 : ink ? 4 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : ink ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    // For YCCK, libjpeg converts the CMYK input as it compresses.
    if (options.ink == JpegInk::ycck_adobe)
        jpeg_set_colorspace(&info, JCS_YCCK);
    // Only the two Adobe kinds get the marker; plain cmyk is written without it.
    info.write_Adobe_marker =
        options.ink == JpegInk::cmyk_adobe || options.ink == JpegInk::ycck_adobe;
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, options.quality, TRUE);
    // script lives for the whole function, so scan_info still points into live storage during
    // compression.
    std::vector<jpeg_scan_info> script = many_scans_script();
    if (options.many_scans) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    } else if (options.progressive) {
        // Otherwise libjpeg's standard progressive script is used; with neither option the file is
        // sequential.
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    // One row buffer is reused for every scanline.
    std::vector<unsigned char> row(std::size_t(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            Argb c = pattern_jpeg_color(x, y, width, height);
            // Gray uses the green ramp, so it varies down the rows.
            if (gray)
                row[std::size_t(x)] = green_of(c);
            else if (ink)
                std::ranges::copy(inks_for(c, options.ink != JpegInk::cmyk),
                                  row.begin() + std::ptrdiff_t(x) * 4);
            else
                for (int i = 0; i < 3; ++i)
                    row[std::size_t(x) * 3 + i] = std::uint8_t(c >> (16 - 8 * i));
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copies out of the libjpeg buffer before freeing it.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

namespace {

// Byte by byte: GCC 12 at -O3 takes a two-byte insert into an empty buffer for an overflow.
void put_u16(Bytes& out, unsigned v) {
    // GIF and icon fields are little-endian: low byte first.
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put_u32(Bytes& out, std::uint32_t v) {
    // Low half first, keeping the 32-bit value little-endian.
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A colour table padded to a power of two; returns the size field (log2 - 1).
int put_color_table(Bytes& out, const std::vector<Argb>& map) {
    // bits starts at 1, since a GIF table holds at least two entries. Example: 5 colours give bits
    // 3, eight entries and field 2.
    int bits = 1;
    while ((1u << bits) < map.size())
        ++bits;
    for (std::size_t i = 0; i < (1u << bits); ++i) {
        // Padding entries are black.
        Argb c = i < map.size() ? map[i] : 0;
        out.insert(out.end(), {red_of(c), green_of(c), blue_of(c)});
    }
    return bits - 1;
}

// LZW data that never grows its table: every pixel is a literal code of code_size + 1 bits,
// with a clear code often enough to keep the code width fixed.
void put_lzw(Bytes& out, const std::vector<std::uint8_t>& indices, int code_size) {
    // clear is 2^code_size and end-of-information is clear+1; every index below clear is a literal
    // code.
    const unsigned clear = 1u << code_size;
    // Codes use one bit more than the minimum code size, the width a decoder starts at after each
    // clear.
    const int width = code_size + 1;
    std::vector<std::uint8_t> data;
    std::uint32_t accumulator = 0;
    int bits = 0;
    // Packs codes from the least significant bit up, as GIF needs, flushing whole bytes as they
    // fill.
    auto emit = [&](unsigned code) {
        accumulator |= code << bits;
        bits += width;
        while (bits >= 8) {
            data.push_back(std::uint8_t(accumulator));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    // After a clear, a decoder's next free entry is clear+2, and each literal after the first adds
    // one. Clearing every clear-2 literals therefore keeps it below 2^width, where codes would
    // widen. Example: code_size 2 gives clear 4, 3-bit codes and a clear every 2 pixels.
    const std::size_t run = clear - 2;
    emit(clear);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0 && i % run == 0)
            emit(clear);
        emit(indices[i]);
    }
    // The end-of-information code, then any partial last byte.
    emit(clear + 1);
    if (bits > 0)
        data.push_back(std::uint8_t(accumulator));
    // The minimum code size byte, then sub-blocks of at most 255 bytes, each led by its length,
    // and a zero-length block at the end.
    out.push_back(std::uint8_t(code_size));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(std::uint8_t(n));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    out.push_back(0);
}

// Orders rows by the four GIF interlace passes: every 8th row from 0, every 8th from 4, every 4th
// from 2, every 2nd from 1. Example: height 5 gives rows 0, 4, 2, 1, 3. indices must hold
// width*height entries.
std::vector<std::uint8_t> interlace_rows(const GifFrameLayout& frame) {
    std::vector<std::uint8_t> out;
    constexpr int starts[] = {0, 4, 2, 1};
    constexpr int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < frame.rect.height; y += steps[pass])
            out.insert(out.end(), frame.indices.begin() + long(y) * frame.rect.width,
                       frame.indices.begin() + long(y + 1) * frame.rect.width);
    return out;
}

} // namespace

// The other fields keep their defaults: a control extension with delay 0, disposal 0 and no
// transparent index.
GifFrameLayout gif_frame(Rect rect, std::vector<std::uint8_t> indices) {
    GifFrameLayout frame;
    frame.rect = rect;
    frame.indices = std::move(indices);
    return frame;
}

// trailer stays on, and code_size 0 lets make_gif derive the code size from the maps.
GifLayout gif_layout(Size screen, std::vector<Argb> global_map, std::vector<GifFrameLayout> frames,
                     std::optional<int> loop_count) {
    GifLayout layout;
    layout.screen = screen;
    layout.global_map = std::move(global_map);
    layout.frames = std::move(frames);
    layout.loop_count = loop_count;
    return layout;
}

// Nothing ties rect, indices or maps to the screen or to each other, so frames and indexes are
// written exactly as laid out.
Bytes make_gif(const GifLayout& layout) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    put_u16(out, unsigned(layout.screen.width));
    put_u16(out, unsigned(layout.screen.height));
    Bytes table;
    // The table is built first, so its size field is known for the packed byte.
    int table_field = layout.global_map.empty() ? 0 : put_color_table(table, layout.global_map);
    // 0x80 marks a global table, 0x70 sets 8-bit colour resolution, and the low three bits hold
    // the size field; a zero byte means no table.
    out.push_back(std::uint8_t(layout.global_map.empty() ? 0 : 0x80 | 0x70 | table_field));
    // Background colour index and pixel aspect ratio, both 0.
    out.insert(out.end(), {0, 0});
    out.insert(out.end(), table.begin(), table.end());
    // Netscape looping extension: a 3-byte sub-block holding 1, then the loop count little-endian.
    // A count of 0 is written as it is.
    if (layout.loop_count) {
        out.insert(out.end(), {0x21, 0xFF, 11});
        for (char c : std::string_view("NETSCAPE2.0"))
            out.push_back(std::uint8_t(c));
        out.insert(out.end(), {3, 1});
        put_u16(out, unsigned(*layout.loop_count));
        out.push_back(0);
    }
    for (const GifFrameLayout& frame : layout.frames) {
        if (frame.control) {
            out.insert(out.end(), {0x21, 0xF9, 4});
            // Disposal goes in bits 2 to 4, and bit 0 is set when a transparent index is given.
            out.push_back(std::uint8_t((frame.disposal << 2) | (frame.transparent >= 0)));
            put_u16(out, unsigned(frame.delay));
            // Without a transparent index the byte is 0, and the cleared flag bit tells a decoder
            // to ignore it.
            out.push_back(std::uint8_t(frame.transparent >= 0 ? frame.transparent : 0));
            out.push_back(0);
        }
        // Image separator, then position and size exactly as given.
        out.push_back(0x2C);
        put_u16(out, unsigned(frame.rect.x));
        put_u16(out, unsigned(frame.rect.y));
        put_u16(out, unsigned(frame.rect.width));
        put_u16(out, unsigned(frame.rect.height));
        Bytes local;
        int local_field = frame.local_map.empty() ? 0 : put_color_table(local, frame.local_map);
        // Local table flag and size field, plus 0x40 for interlaced frames.
        out.push_back(std::uint8_t((frame.local_map.empty() ? 0 : 0x80 | local_field) |
                                   (frame.interlaced ? 0x40 : 0)));
        out.insert(out.end(), local.begin(), local.end());
        // Unless the layout forces one, the code size is one above the larger table field, and at
        // least 2, so every padded table index is a literal. Example: a 16-colour map gives field
        // 3 and code size 4.
        int code_size = layout.code_size ? layout.code_size
                                         : std::max(2, std::max(table_field, local_field) + 1);
        // Interlaced frames have their rows reordered before encoding.
        put_lzw(out, frame.interlaced ? interlace_rows(frame) : frame.indices, code_size);
    }
    if (layout.trailer)
        out.push_back(0x3B);
    return out;
}

// palette, values, mask and png start empty; values needs width*height entries before make_ico
// reads it.
IcoImage ico_image(int width, int height, int bit_count) {
    IcoImage image;
    image.width = width;
    image.height = height;
    image.bit_count = bit_count;
    return image;
}

// Builds each payload first, either the given PNG bytes or a bitmap. It then writes the 6-byte
// header, one 16-byte directory entry per image, and the payloads in order. Offsets start after
// the directory: with two images the first begins at 6+32 = 38.
Bytes make_ico(const std::vector<IcoImage>& images) {
    std::vector<Bytes> payloads;
    for (const IcoImage& image : images) {
        if (!image.png.empty()) {
            payloads.push_back(image.png);
            continue;
        }
        Bytes dib;
        // 40-byte BITMAPINFOHEADER. The height is doubled because an icon bitmap counts the colour
        // rows and the mask rows together.
        put_u32(dib, 40);
        put_u32(dib, std::uint32_t(image.width));
        put_u32(dib, std::uint32_t(image.height * 2));
        // One plane, then the bit count. The six zero words are compression, image size, both
        // resolutions and both colour counts.
        put_u16(dib, 1);
        put_u16(dib, unsigned(image.bit_count));
        for (int i = 0; i < 6; ++i)
            put_u32(dib, 0);
        // Palette entries are words with the top byte zeroed.
        for (Argb c : image.palette)
            put_u32(dib, c & 0xFFFFFF);
        // Rows pad to 4 bytes. Example: width 3 at 4 bits is 12 bits, stored in 4 bytes.
        std::size_t stride = (std::size_t(image.width) * image.bit_count + 31) / 32 * 4;
        // Bottom-up: the last image row is written first.
        for (int y = image.height - 1; y >= 0; --y) {
            Bytes row(stride, 0);
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t v = image.values[std::size_t(y) * image.width + x];
                // 32-bit values are stored little-endian, so an ARGB word lands as blue, green,
                // red, alpha.
                if (image.bit_count == 32)
                    for (int i = 0; i < 4; ++i)
                        row[std::size_t(x) * 4 + i] = std::uint8_t(v >> (8 * i));
                else if (image.bit_count == 24)
                    for (int i = 0; i < 3; ++i)
                        row[std::size_t(x) * 3 + i] = std::uint8_t(v >> (8 * i));
                else {
                    // Sub-byte depths fill each byte from its high bits. Example: 4 bits at x=1
                    // gives bit 4 and shift 8-4-4 = 0, the low nibble of byte 0.
                    std::size_t bit = std::size_t(x) * image.bit_count;
                    row[bit / 8] |= std::uint8_t(v << (8 - image.bit_count - bit % 8));
                }
            }
            dib.insert(dib.end(), row.begin(), row.end());
        }
        // The mask has one bit per pixel, also padded to 4 bytes and bottom-up. A set bit marks a
        // transparent pixel, and an empty mask leaves every bit clear.
        std::size_t mask_stride = (std::size_t(image.width) + 31) / 32 * 4;
        for (int y = image.height - 1; y >= 0; --y) {
            Bytes row(mask_stride, 0);
            for (int x = 0; x < image.width; ++x)
                if (!image.mask.empty() && image.mask[std::size_t(y) * image.width + x])
                    row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
            dib.insert(dib.end(), row.begin(), row.end());
        }
        payloads.push_back(dib);
    }
    Bytes out;
    // Reserved word 0, type 1 (icon), then the image count.
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, unsigned(images.size()));
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IcoImage& image = images[i];
        // A byte cannot hold 256, so 256 and above are written as 0.
        out.push_back(std::uint8_t(image.width >= 256 ? 0 : image.width));
        out.push_back(std::uint8_t(image.height >= 256 ? 0 : image.height));
        // Colour count for palette depths, with 256 wrapping to 0; 0 for other depths.
        out.push_back(std::uint8_t(image.bit_count <= 8 ? image.palette.size() % 256 : 0));
        out.push_back(0);
        // Planes 1 and the bit count, then the payload size and its offset in the file.
        put_u16(out, 1);
        put_u16(out, unsigned(image.bit_count));
        put_u32(out, std::uint32_t(payloads[i].size()));
        put_u32(out, offset);
        offset += std::uint32_t(payloads[i].size());
    }
    for (const Bytes& payload : payloads)
        out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace gfx::fixtures
