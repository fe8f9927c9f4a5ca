/*
 * Decodes GIF bytes held in memory through giflib, with a reader that pulls one record at a time
 * and charges every frame to a DecodeMemory. GifReader carries the last graphic control extension
 * into the next image descriptor, so delay, disposal and transparent index belong to the frame
 * that follows. The still decode reserves one screen-sized picture, reads only the first frame and
 * composes it with draw_frame. The animation decode reserves two screens and reads frames until
 * the records end. Both public entry points run inside decode_within_budget.
 */
#include "platform/gfx/gif_decoder.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

namespace {

// What our own frame records cost besides their pixels, for the memory budget.
constexpr std::size_t frame_overhead = 128;

struct GifInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

int read_input(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<GifInput*>(gif->UserData);
    // A negative request reads nothing, and near the end only what remains is copied, so the
    // callback returns fewer bytes than asked once the input runs out.
    std::size_t n = std::min(std::size_t(std::max(count, 0)), input->size - input->offset);
    std::memcpy(out, input->data + input->offset, n);
    input->offset += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The graphic control extension that applies to the next image.
struct FrameControl {
    int delay = 0;
    FrameDisposal disposal = FrameDisposal::unspecified;
    // -1 means no transparent colour; colour indexes are never negative, so it matches none.
    int transparent_index = -1;
};

// frame: an image was read; end: the records ran out after at least one image; failed: anything
// else.
enum class Step { frame, end, failed };

// Row numbers in the order an image stores them: interlaced images in four passes.
std::vector<int> row_order(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // With height 10 the interlaced order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    constexpr int starts[] = {0, 4, 2, 1};
    constexpr int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

std::uint32_t color_word(const ColorMapObject* map, int index, int transparent_index) {
    // A missing map, an index outside the map and the transparent index each give a fully
    // transparent pixel.
    if (!map || index >= map->ColorCount || index == transparent_index)
        return 0;
    const GifColorType& c = map->Colors[index];
    return premultiply(argb(255, c.Red, c.Green, c.Blue));
}

// Reads a GIF record by record from memory.
class GifReader {
public:
    explicit GifReader(std::span<const std::uint8_t> bytes)
        : m_input{bytes.data(), bytes.size(), 0} {
        int error = 0;
        // On failure m_gif stays empty; take_screens checks is_open() before any record is read.
        m_gif.reset(DGifOpen(&m_input, read_input, &error));
    }

    bool is_open() const { return m_gif && m_gif->SWidth > 0 && m_gif->SHeight > 0; }
    Size screen() const { return {m_gif->SWidth, m_gif->SHeight}; }
    std::optional<int> loop_count() const { return m_loop_count; }

    // Reads records up to and including the next image, whose pixels land in `frame`.
    Step next_frame(AnimationFrame& frame, DecodeMemory& memory) {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(m_gif.get(), &type) == GIF_ERROR)
                return m_frames_read > 0 ? Step::end : Step::failed;
            switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                return read_image(frame, memory);
            case EXTENSION_RECORD_TYPE:
                if (!read_extension())
                    return Step::failed;
                break;
            case TERMINATE_RECORD_TYPE:
                return m_frames_read > 0 ? Step::end : Step::failed;
            default:
                return Step::failed;
            }
        }
    }

private:
    bool read_extension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(m_gif.get(), &code, &block) == GIF_ERROR)
            return false;
        bool netscape = false;
        // block points at a sub-block whose first byte is its length; giflib sets it to null after
        // the last one.
        for (bool first = true; block; first = false) {
            // Only the first sub-block identifies an extension. Later sub-blocks of a NETSCAPE2.0
            // one with id 1 and length at least 3 hold a little-endian count: bytes 3, 1, 5, 0
            // give 5.
            if (code == GRAPHICS_EXT_FUNC_CODE && first)
                read_control(block);
            else if (code == APPLICATION_EXT_FUNC_CODE && first)
                netscape = block[0] == 11 && std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
            else if (netscape && block[0] >= 3 && block[1] == 1)
                m_loop_count = block[2] | (block[3] << 8);
            if (DGifGetExtensionNext(m_gif.get(), &block) == GIF_ERROR)
                return false;
        }
        return true;
    }

    void read_control(const GifByteType* block) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_ERROR)
            return;
        m_control.delay = control.DelayTime;
        // Disposal modes above 3 become unspecified; 0 to 3 are cast straight to FrameDisposal.
        m_control.disposal = control.DisposalMode <= 3
                                 ? static_cast<FrameDisposal>(control.DisposalMode)
                                 : FrameDisposal::unspecified;
        m_control.transparent_index = control.TransparentColor;
    }

    Step read_image(AnimationFrame& frame, DecodeMemory& memory) {
        if (DGifGetImageDesc(m_gif.get()) == GIF_ERROR)
            return Step::failed;
        const GifImageDesc& desc = m_gif->Image;
        // Checked before clipping, so a zero or oversized frame fails the picture even if it lies
        // off the screen.
        if (!Bitmap::allows({desc.Width, desc.Height}))
            return Step::failed;
        Rect whole{desc.Left, desc.Top, desc.Width, desc.Height};
        frame = AnimationFrame{};
        // At Left 90 with width 20 on a 100-pixel-wide screen, the frame keeps x 90 to 99, width
        // 10.
        frame.rect = whole.intersected({0, 0, m_gif->SWidth, m_gif->SHeight});
        frame.delay = m_control.delay;
        frame.disposal = m_control.disposal;
        frame.transparent_index = m_control.transparent_index;
        m_control = FrameControl{};
        // The frame's record and its line buffer; its pixels below.
        if (!memory.take(frame_overhead + std::size_t(desc.Width)))
            return Step::failed;
        // A frame wholly off the screen gets no pixels, but its rows are still read below.
        if (!frame.rect.is_empty()) {
            frame.pixels = memory.bitmap_for_overwrite({frame.rect.width, frame.rect.height});
            if (!frame.pixels)
                return Step::failed;
        }
        if (!read_pixels(frame, whole))
            return Step::failed;
        ++m_frames_read;
        return Step::frame;
    }

    bool read_pixels(AnimationFrame& frame, const Rect& whole) {
        const GifImageDesc& desc = m_gif->Image;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : m_gif->SColorMap;
        std::vector<GifPixelType> line(std::size_t(desc.Width));
        for (int row : row_order(desc.Height, desc.Interlace)) {
            // Every stored row is read, kept or not, so the reader ends after the image's last
            // line, ready for the next record.
            if (DGifGetLine(m_gif.get(), line.data(), desc.Width) == GIF_ERROR)
                return false;
            // y is the row's place in the clipped frame; rows past the screen's bottom land at
            // rect.height or beyond and are dropped.
            int y = whole.y + row - frame.rect.y;
            if (!frame.pixels || y < 0 || y >= frame.rect.height)
                continue;
            std::uint32_t* out = frame.pixels->scanline(y);
            int skipped = frame.rect.x - whole.x;
            for (int x = 0; x < frame.rect.width; ++x)
                out[x] = color_word(map, line[std::size_t(skipped + x)], frame.transparent_index);
        }
        return true;
    }

    GifInput m_input;
    GifHandle m_gif;
    FrameControl m_control;
    std::optional<int> m_loop_count;
    int m_frames_read = 0;
};

// Takes `count` pictures of the logical screen from the budget; false for a screen beyond the
// limits.
bool take_screens(const GifReader& reader, int count, DecodeMemory& memory) {
    if (!reader.is_open() || !Bitmap::allows(reader.screen()))
        return false;
    Size size = reader.screen();
    // A 640 by 480 screen with count 2 takes 2,457,600 bytes: four bytes per pixel for each
    // picture.
    return memory.take(std::size_t(count) * std::size_t(size.width) * size.height * 4);
}

} // namespace

std::optional<Bitmap> decode_gif(std::span<const std::uint8_t> bytes, DecodeMemory& memory) {
    GifReader reader(bytes);
    // The screen is reserved before any frame, so the first frame's own bitmap is charged on top
    // of it.
    if (!take_screens(reader, 1, memory))
        return std::nullopt;
    AnimationFrame first;
    if (reader.next_frame(first, memory) != Step::frame)
        return std::nullopt;
    auto screen = Bitmap::create(reader.screen());
    if (!screen)
        return std::nullopt;
    draw_frame(*screen, first);
    return screen;
}

std::optional<Bitmap> decode_gif(std::span<const std::uint8_t> bytes) {
    return decode_within_budget(
        [bytes](DecodeMemory& memory) { return decode_gif(bytes, memory); });
}

namespace {

std::optional<Animation> decode_animation(std::span<const std::uint8_t> bytes,
                                          DecodeMemory& memory) {
    GifReader reader(bytes);
    // The player's canvas and its saved copy for "restore previous" count against the budget.
    if (!take_screens(reader, 2, memory))
        return std::nullopt;
    Animation animation{reader.screen(), std::nullopt, {}};
    for (;;) {
        AnimationFrame frame;
        Step step = reader.next_frame(frame, memory);
        // A failure after earlier frames discards them all; only a clean end keeps the animation.
        if (step == Step::failed)
            return std::nullopt;
        if (step == Step::end)
            break;
        animation.frames.push_back(std::move(frame));
    }
    // Read after the loop, so a loop count met in any extension up to the end is kept.
    animation.loop_count = reader.loop_count();
    return animation;
}

} // namespace

std::optional<Animation> decode_gif_animation(std::span<const std::uint8_t> bytes) {
    return decode_within_budget(
        [bytes](DecodeMemory& memory) { return decode_animation(bytes, memory); });
}

} // namespace gfx
