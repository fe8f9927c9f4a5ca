/*
 * Turns control rectangles within a window into screen click points, and counts screenshot pixels
 * that differ from a rendering.
 */
#include "realwindow/program_screen.h"

namespace realwindow {

std::vector<std::string> screen_point(const WindowGeometry& window, int left, int top, int width,
                                      int height) {
    // Integer halving, for example the close button at 762, 4, 24, 24 in main_window: x = 244 +
    // 762 + 12 = 1018, y = 128 + 4 + 12 = 144.
    return {std::to_string(window.x + left + width / 2),
            std::to_string(window.y + top + height / 2)};
}

std::vector<std::string> first_picture() {
    return screen_point(main_window, 8 + 4, 32 + 4, 106, 106);
}

int differing_pixels(const Screenshot& screen, const WindowGeometry& at,
                     const gfx::Bitmap& expected) {
    int differing = 0;
    for (int y = 0; y < at.height; ++y) {
        for (int x = 0; x < at.width; ++x) {
            // The top byte of the expected ARGB value is dropped before comparing.
            if (screen.pixel(at.x + x, at.y + y) != (expected.argb_at(x, y) & 0xFFFFFF))
                ++differing;
        }
    }
    return differing;
}

} // namespace realwindow
