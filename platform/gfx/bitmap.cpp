/*
 * Implements the size checks, construction, fill and straight/premultiplied conversions for
 * Bitmap. create() is create_for_overwrite() followed by a fill with 0, so every bitmap passes
 * allows() before any memory is taken.
 */
#include "platform/gfx/bitmap.h"

#include <algorithm>

namespace gfx {

// The vector's allocator leaves new elements unset, so this allocates without writing the pixels.
Bitmap::Bitmap(Size size) : m_size(size), m_pixels(std::size_t(size.width) * size.height) {}

std::optional<Bitmap> Bitmap::create(Size size) {
    auto bitmap = create_for_overwrite(size);
    if (bitmap)
        bitmap->fill(0);
    return bitmap;
}

bool Bitmap::allows(Size size) {
    // max_pixels (64 Mi) is a quarter of 16384 × 16384, so a picture at both side limits is still
    // refused.
    return size.width > 0 && size.height > 0 && size.width <= max_side && size.height <= max_side &&
           static_cast<long long>(size.width) * size.height <= max_pixels;
}

std::optional<Bitmap> Bitmap::create_for_overwrite(Size size) {
    if (!allows(size))
        return std::nullopt;
    return Bitmap(size);
}

std::optional<Bitmap> Bitmap::create_for_overwrite(Size size, Bitmap&& recycled) {
    if (!allows(size))
        return std::nullopt;
    // Shrinking keeps the old capacity, so a smaller picture needs no allocation; pixels left from
    // the old picture remain until the writer overwrites them.
    recycled.m_pixels.resize(std::size_t(size.width) * size.height);
    recycled.m_size = size;
    return std::move(recycled);
}

Argb Bitmap::argb_at(int x, int y) const {
    return unpremultiply(pixel(x, y));
}

void Bitmap::fill(std::uint32_t premultiplied) {
    std::fill(m_pixels.begin(), m_pixels.end(), premultiplied);
}

std::uint32_t premultiply(Argb color) {
    unsigned a = alpha_of(color);
    // Rounds to nearest: red 255 at alpha 128 gives (255 * 128 + 127) / 255 = 128.
    auto scale = [a](unsigned channel) { return (channel * a + 127) / 255; };
    return (a << 24) | (scale(red_of(color)) << 16) | (scale(green_of(color)) << 8) |
           scale(blue_of(color));
}

Argb unpremultiply(std::uint32_t premultiplied) {
    unsigned a = premultiplied >> 24;
    // Fully transparent pixels lose their colour and come back as 0.
    if (a == 0)
        return 0;
    // Rounds to nearest and clamps: channel 128 at alpha 128 gives (32640 + 64) / 128 = 255. A
    // channel above alpha, which premultiply() never makes, would exceed 255 without the clamp.
    auto unscale = [a](unsigned channel) { return std::min(255u, (channel * 255 + a / 2) / a); };
    return (a << 24) | (unscale((premultiplied >> 16) & 0xFF) << 16) |
           (unscale((premultiplied >> 8) & 0xFF) << 8) | unscale(premultiplied & 0xFF);
}

} // namespace gfx
