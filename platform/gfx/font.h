#pragma once

#include <string>

namespace gfx {

// A face name in code page 936 (as forms store it) and a size in pixels. The empty face is the
// system's default user-interface font.
struct Font {
    std::string face = "\xCB\xCE\xCC\xE5"; // 宋体
    int pixel_size = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const Font&, const Font&) = default;
};

inline Font default_gui_font() {
    return Font{"", 12};
}

} // namespace gfx
