#pragma once

// Source-over compositing of premultiplied 0xAARRGGBB words in integers, rounded exactly, so
// every system and compiler gives the same pixels. Two channels are worked on at once in one
// 32-bit word (red and blue, then alpha and green); a premultiplied channel never exceeds its
// alpha, so no lane carries into the next.

#include <cstdint>

namespace gfx {

// Every channel of `pixel` times `factor` / 255, each rounded to the nearest integer.
constexpr std::uint32_t scale_pixel(std::uint32_t pixel, std::uint32_t factor) {
    auto lanes = [factor](std::uint32_t pair) {
        std::uint32_t t = pair * factor + 0x00800080;
        return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    };
    return lanes(pixel & 0x00FF00FF) | (lanes((pixel >> 8) & 0x00FF00FF) << 8);
}

constexpr std::uint32_t source_over(std::uint32_t source, std::uint32_t dest) {
    return source + scale_pixel(dest, 255 - (source >> 24));
}

// A row of `count` premultiplied pixels laid over `dest` with `opacity` / 255.
void blend_row(std::uint32_t* dest, const std::uint32_t* source, int count, std::uint8_t opacity);
// One premultiplied colour laid over `count` pixels.
void fill_row(std::uint32_t* dest, std::uint32_t color, int count);
// One premultiplied colour laid over `count` pixels through a coverage of 0 to 255 each.
void fill_row_through(std::uint32_t* dest, std::uint32_t color, const std::uint8_t* coverage,
                      int count);

} // namespace gfx
