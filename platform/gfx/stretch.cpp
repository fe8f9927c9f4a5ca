#include "platform/gfx/stretch.h"

#include "platform/gfx/painter.h"

namespace gfx {

std::optional<Bitmap> stretch_bitmap(const Bitmap& source, Size size) {
    auto result = Bitmap::create(size);
    if (!result)
        return std::nullopt;
    Painter painter(*result);
    painter.draw_bitmap(source, {0, 0, size.width, size.height});
    return result;
}

} // namespace gfx
