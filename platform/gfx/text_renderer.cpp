#include "platform/gfx/text_renderer.h"

#include "platform/gfx/text_backend.h"
#include "platform/gfx/text_layout_cache.h"

#include <algorithm>
#include <mutex>

namespace gfx {

namespace {

// Most texts are laid out whole at the first try; a longer one grows from here by doubling.
constexpr std::size_t first_prefix_bytes = 256;

struct SharedText {
    std::mutex mutex;
    TextLayoutCache cache;
};

SharedText& shared_text() {
    static auto* shared = new SharedText; // lives as long as the process
    return *shared;
}

// The first character boundary at or after `at`: a byte of 0x81 or above leads a two-byte
// character, so boundaries are found by walking from the start.
std::size_t character_boundary(std::string_view text, std::size_t at) {
    std::size_t i = 0;
    while (i < at && i < text.size())
        i += static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
    return std::min(i, text.size());
}

// Whether a laid-out prefix already runs past the box far enough that what follows cannot
// change what shows: by four font sizes, more than two lines or two characters.
bool runs_past(Size laid_out, Size box, const Font& font, bool wraps) {
    int margin = 4 * std::clamp(font.pixel_size, 1, 4096);
    if (wraps)
        return laid_out.height >= box.height + margin;
    return laid_out.width >= box.width + margin;
}

std::unique_ptr<TextShape> shape_visible_part(std::string_view text, const Font& font, Size box,
                                              TextLayout layout) {
    std::optional<int> wrap_width;
    if (layout.word_wrap)
        wrap_width = box.width;
    std::size_t length = character_boundary(text, first_prefix_bytes);
    for (;;) {
        auto shape = shape_text(text.substr(0, length), font, layout.alignment / 3, wrap_width);
        if (length == text.size() || runs_past(shape->size(), box, font, layout.word_wrap))
            return shape;
        length = character_boundary(text, length * 2);
    }
}

// Offset of a block of `used` pixels inside `available` for alignment 0 (start), 1 (centre) or
// 2 (end); negative when a block overflows, so both sides are cut when centred.
int aligned_offset(int available, int used, int alignment) {
    if (alignment == 1)
        return (available - used) / 2;
    return alignment == 2 ? available - used : 0;
}

// Where the block's top-left corner goes. A wrapped block places its lines itself.
Point block_origin(const Rect& box, Size block, TextLayout layout) {
    int horizontal = layout.alignment / 3;
    int vertical = layout.alignment % 3;
    if (layout.word_wrap) {
        int down =
            block.height > box.height ? 0 : aligned_offset(box.height, block.height, vertical);
        return {box.x, box.y + down};
    }
    int across = block.width > box.width ? 0 : aligned_offset(box.width, block.width, horizontal);
    return {box.x + across, box.y + aligned_offset(box.height, block.height, vertical)};
}

} // namespace

CoverageMask render_text(const Rect& box, const Rect& visible, std::string_view cp936_text,
                         const Font& font, TextLayout layout) {
    if (layout.alignment < 0 || layout.alignment > 8)
        layout.alignment = 0;
    CoverageMask mask({visible.width, visible.height});
    SharedText& shared = shared_text();
    std::lock_guard lock(shared.mutex);
    const TextShape& shape =
        shared.cache.find_or_make({cp936_text, font, {box.width, box.height}, layout}, [&] {
            return shape_visible_part(cp936_text, font, {box.width, box.height}, layout);
        });
    Point origin = block_origin(box, shape.size(), layout);
    shape.draw(mask, {origin.x - visible.x, origin.y - visible.y});
    return mask;
}

} // namespace gfx
