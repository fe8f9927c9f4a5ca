#pragma once

#include <cstdint>

namespace gfx {

// 0xAARRGGBB, not premultiplied.
using Argb = std::uint32_t;
// Windows COLORREF: 0x00BBGGRR, red in the low byte. 0xFF000000 stands for the system's
// button-face colour.
using ColorRef = std::uint32_t;

inline constexpr ColorRef button_face_colorref = 0xFF000000;
inline constexpr Argb button_face_argb = 0xFFF0F0F0;

constexpr Argb argb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (Argb(a) << 24) | (Argb(r) << 16) | (Argb(g) << 8) | Argb(b);
}

constexpr std::uint8_t alpha_of(Argb c) {
    return std::uint8_t(c >> 24);
}
constexpr std::uint8_t red_of(Argb c) {
    return std::uint8_t(c >> 16);
}
constexpr std::uint8_t green_of(Argb c) {
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t blue_of(Argb c) {
    return std::uint8_t(c);
}

constexpr Argb argb_from_colorref(ColorRef c) {
    if (c == button_face_colorref)
        return button_face_argb;
    return argb(255, std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16));
}

} // namespace gfx
