/*
 * Draws the kit's built-in skin pictures. Flat parts are written straight into the bitmap by
 * put_rect and its helpers, which replace pixels instead of blending. Antialiased shapes go
 * through paint_shape, which samples a point test 16 times per pixel. It then paints the colour
 * through the painter with its alpha scaled by the share covered.
 */
#include "skin_pictures.h"

#include "platform/gfx/painter.h"

#include <algorithm>
#include <cmath>

namespace make_pictures {

namespace {

using gfx::argb;
using gfx::Argb;
using gfx::Bitmap;
using gfx::Rect;

constexpr Argb title_blue = argb(255, 34, 180, 239);
// 179 of 255 is about 70 percent opacity, used on most of the button skin's colours.
constexpr std::uint8_t skin_alpha = 179;

Bitmap blank(int width, int height) {
    return std::move(*Bitmap::create({width, height}));
}

Argb with_alpha(Argb color, std::uint8_t alpha) {
    return (color & 0xFFFFFF) | (Argb(alpha) << 24);
}

Argb mix(Argb from, Argb to, int step, int steps) {
    auto channel = [&](int shift) {
        int a = int((from >> shift) & 0xFF);
        int b = int((to >> shift) & 0xFF);
        // A linear integer mix per channel, alpha included: from 0 to 200 at step 1 of 4 gives 50.
        // Steps below 1 count as 1, so a one-row gradient never divides by zero.
        return std::uint8_t(a + (b - a) * step / std::max(steps, 1));
    };
    return argb(channel(24), channel(16), channel(8), channel(0));
}

// Sets the pixels of `rect` to `color` outright (no blending), as a picture file holds them.
void put_rect(Bitmap& bitmap, const Rect& rect, Argb color) {
    // Stores the premultiplied form of color at every pixel of the half-open rect.
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x)
            bitmap.set_pixel(x, y, gfx::premultiply(color));
}

void put_outline(Bitmap& bitmap, const Rect& rect, Argb color) {
    // Four one-pixel strips; the corners are written twice with the same colour.
    put_rect(bitmap, {rect.x, rect.y, rect.width, 1}, color);
    put_rect(bitmap, {rect.x, rect.bottom() - 1, rect.width, 1}, color);
    put_rect(bitmap, {rect.x, rect.y, 1, rect.height}, color);
    put_rect(bitmap, {rect.right() - 1, rect.y, 1, rect.height}, color);
}

void put_vertical_gradient(Bitmap& bitmap, const Rect& rect, Argb top, Argb bottom) {
    for (int y = 0; y < rect.height; ++y)
        put_rect(bitmap, {rect.x, rect.y + y, rect.width, 1}, mix(top, bottom, y, rect.height - 1));
}

struct ButtonLook {
    Argb border;
    std::optional<Argb> inner_line;
    Argb fill_top;
    Argb fill_bottom;
};

Bitmap button_picture(const ButtonLook& look) {
    Bitmap bitmap = blank(45, 25);
    Rect whole{0, 0, 45, 25};
    put_outline(bitmap, whole, look.border);
    Rect inside = whole.shrunk(1);
    // When present, the inner line takes the next ring in and pushes the gradient one more pixel
    // inward.
    if (look.inner_line) {
        put_outline(bitmap, inside, *look.inner_line);
        inside = inside.shrunk(1);
    }
    put_vertical_gradient(bitmap, inside, look.fill_top, look.fill_bottom);
    return bitmap;
}

// Coverage of a pixel by a shape, from 4 x 4 samples.
template <typename Inside>
double coverage(int x, int y, Inside inside) {
    // Samples at quarter-pixel centres, offsets 0.125, 0.375, 0.625 and 0.875; 6 hits of 16 give
    // 0.375.
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
    return hits / 16.0;
}

// Draws `color` over the bitmap where the shape covers it.
template <typename Inside>
void paint_shape(Bitmap& bitmap, Argb color, Inside inside) {
    gfx::Painter painter(bitmap);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (double c = coverage(x, y, inside); c > 0)
                painter.fill_rect(
                    {x, y, 1, 1},
                    with_alpha(color, std::uint8_t(std::lround(gfx::alpha_of(color) * c))));
}

Bitmap scroll_bar(std::uint8_t alpha) {
    Bitmap bitmap = blank(10, 34);
    // A 6-pixel bar from x 2 to 8 whose ends are half discs.
    auto inside = [](double x, double y) {
        // Clamping y to 5..29 measures distance to the vertical segment at x 5, so points within 3
        // of it fall inside, giving a capsule from y 2 to 32. At y 1, dy is 4 and 16 exceeds 9.
        double cy = std::clamp(y, 5.0, 29.0);
        return (x - 5) * (x - 5) + (y - cy) * (y - cy) <= 9.0;
    };
    paint_shape(bitmap, argb(alpha, 0, 0, 0), inside);
    return bitmap;
}

// A triangle pointing up or down inside a 10 x 9 box.
bool in_arrow(double x, double y, bool up) {
    // v counts from the top for up and from the bottom for down. Rows 2.5 to 6.5 widen from a half
    // width of 0.5 to 4.1, so the narrow end points the way named.
    double v = up ? y : 9 - y;
    if (v < 2.5 || v > 6.5)
        return false;
    double half = (v - 2.5) * 0.9 + 0.5;
    return std::abs(x - 5) <= half;
}

Bitmap arrow(bool up, int look) {
    Bitmap bitmap = blank(10, 9);
    Argb arrow_color = argb(102, 0, 0, 0);
    // Look 0 is a bare translucent arrow, look 1 an opaque white box with a dark outline, and look
    // 2 a half-transparent grey box. Looks 1 and 2 also make the arrow opaque grey.
    if (look == 1) {
        put_rect(bitmap, {0, 0, 10, 9}, argb(255, 255, 255, 255));
        put_outline(bitmap, {0, 0, 10, 9}, argb(255, 72, 72, 72));
        arrow_color = argb(255, 102, 102, 102);
    } else if (look == 2) {
        put_rect(bitmap, {0, 0, 10, 9}, argb(128, 230, 230, 230));
        arrow_color = argb(255, 102, 102, 102);
    }
    paint_shape(bitmap, arrow_color, [up](double x, double y) { return in_arrow(x, y, up); });
    return bitmap;
}

enum class Glyph { minimise, maximise, close };

void draw_glyph(Bitmap& bitmap, Glyph glyph, Argb color) {
    gfx::Painter painter(bitmap);
    switch (glyph) {
    case Glyph::minimise:
        painter.fill_rect({9, 19, 12, 2}, color);
        break;
    case Glyph::maximise:
        painter.draw_rect_outline({9, 9, 12, 12}, color);
        painter.fill_rect({9, 10, 12, 1}, color);
        break;
    case Glyph::close:
        paint_shape(bitmap, color, [](double x, double y) {
            bool in_box = x >= 8 && x <= 22 && y >= 8 && y <= 22;
            return in_box &&
                   (std::abs((x - 15) - (y - 15)) <= 1.0 || std::abs((x - 15) + (y - 15)) <= 1.0);
        });
        break;
    }
}

} // namespace

Bitmap window_skin() {
    Bitmap bitmap = blank(188, 164);
    // Later writes replace earlier ones, so the order white body, blue band, blue border leaves
    // the band and the border on top.
    put_rect(bitmap, {0, 0, 188, 164}, argb(255, 255, 255, 255));
    put_rect(bitmap, {0, 0, 188, 30}, title_blue);
    put_outline(bitmap, {0, 0, 188, 164}, title_blue);
    return bitmap;
}

std::vector<Bitmap> button_skin() {
    auto translucent = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return argb(skin_alpha, r, g, b);
    };
    Argb border = translucent(170, 178, 189);
    std::vector<Bitmap> states;
    // Normal and disabled have an inner line and a top-to-bottom gradient; hot and pressed are
    // flat with no inner line.
    states.push_back(button_picture({border, translucent(250, 251, 253), translucent(250, 251, 253),
                                     translucent(229, 237, 240)}));
    states.push_back(button_picture(
        {border, std::nullopt, translucent(219, 220, 221), translucent(219, 220, 221)}));
    states.push_back(button_picture(
        {border, std::nullopt, translucent(198, 199, 200), translucent(198, 199, 200)}));
    states.push_back(button_picture({argb(255, 154, 154, 154), translucent(201, 202, 203),
                                     translucent(201, 202, 203), translucent(190, 196, 198)}));
    return states;
}

std::vector<Bitmap> scroll_bar_pictures() {
    std::vector<Bitmap> pictures;
    pictures.push_back(scroll_bar(51));
    pictures.push_back(scroll_bar(128));
    return pictures;
}

std::vector<Bitmap> scroll_arrow_pictures() {
    std::vector<Bitmap> pictures;
    for (bool up : {true, false})
        for (int look = 0; look < 3; ++look)
            pictures.push_back(arrow(up, look));
    return pictures;
}

std::vector<Bitmap> control_button_pictures() {
    // Backgrounds of the four states: none, a light wash, a darker wash, none.
    const Argb backgrounds[] = {0, argb(90, 255, 255, 255), argb(60, 0, 0, 0), 0};
    const Argb glyph_colors[] = {argb(255, 255, 255, 255), argb(255, 255, 255, 255),
                                 argb(255, 230, 230, 230), argb(255, 160, 160, 160)};
    std::vector<Bitmap> pictures;
    for (Glyph glyph : {Glyph::minimise, Glyph::maximise, Glyph::close}) {
        for (int state = 0; state < 4; ++state) {
            Bitmap bitmap = blank(30, 30);
            Argb background =
                glyph == Glyph::close && state == 1 ? argb(255, 232, 17, 35) : backgrounds[state];
            // A zero background writes nothing, leaving the pixels as blank made them; any other
            // background replaces them outright rather than blending.
            if (background)
                put_rect(bitmap, {0, 0, 30, 30}, background);
            draw_glyph(bitmap, glyph, glyph_colors[state]);
            pictures.push_back(std::move(bitmap));
        }
    }
    return pictures;
}

} // namespace make_pictures
