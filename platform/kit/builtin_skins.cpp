/*
 * Draws the built-in skin pictures in code into fresh bitmaps and wraps each in a shared pointer
 * to a const bitmap. Rectangles and outlines set premultiplied pixels outright, gradients come
 * from a per-channel linear mix, and curved shapes go through the coverage filler with a
 * point-inside test. Each public getter builds its skin once in a function-local static; the list
 * skin takes the button skin's normal and disabled pictures, so building it builds the button skin
 * first.
 */
#include "platform/kit/builtin_skins.h"

#include "platform/gfx/shape_coverage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

using gfx::argb;
using gfx::Argb;
using gfx::Bitmap;
using gfx::Rect;

using Picture = std::shared_ptr<const Bitmap>;

constexpr Argb title_blue = argb(255, 34, 180, 239);
// Alpha shared by the translucent button colours, out of 255.
constexpr std::uint8_t skin_alpha = 179;

Bitmap blank(int width, int height) {
    return std::move(*Bitmap::create({width, height}));
}

// Interpolates each of the four 8-bit channels with integer division: step 0 gives `from`, step
// equal to steps gives `to`, and steps of 0 counts as 1. Example: 250 to 229 over 20 steps at step
// 10 gives 250 + (-21 * 10) / 20 = 250 - 10 = 240, the division truncating toward zero.
Argb mix(Argb from, Argb to, int step, int steps) {
    auto channel = [&](int shift) {
        int a = int((from >> shift) & 0xFF);
        int b = int((to >> shift) & 0xFF);
        return std::uint8_t(a + (b - a) * step / std::max(steps, 1));
    };
    return argb(channel(24), channel(16), channel(8), channel(0));
}

// Sets the pixels outright, as a picture file holds them.
void put_rect(Bitmap& bitmap, const Rect& rect, Argb color) {
    for (int y = rect.y; y < rect.bottom(); ++y)
        for (int x = rect.x; x < rect.right(); ++x)
            bitmap.set_pixel(x, y, gfx::premultiply(color));
}

// Four 1-pixel edges; the corners are written twice with the same colour.
void put_outline(Bitmap& bitmap, const Rect& rect, Argb color) {
    put_rect(bitmap, {rect.x, rect.y, rect.width, 1}, color);
    put_rect(bitmap, {rect.x, rect.bottom() - 1, rect.width, 1}, color);
    put_rect(bitmap, {rect.x, rect.y, 1, rect.height}, color);
    put_rect(bitmap, {rect.right() - 1, rect.y, 1, rect.height}, color);
}

struct ButtonLook {
    Argb border;
    std::optional<Argb> inner_line;
    Argb fill_top;
    Argb fill_bottom;
};

// Border on the outer ring, an optional inner line just inside it, then one row at a time a
// vertical gradient over what is left; steps is the inside height minus 1, so the first row gets
// fill_top and the last fill_bottom.
Picture button_picture(const ButtonLook& look) {
    Bitmap bitmap = blank(45, 25);
    Rect inside = Rect{0, 0, 45, 25};
    put_outline(bitmap, inside, look.border);
    inside = inside.shrunk(1);
    if (look.inner_line) {
        put_outline(bitmap, inside, *look.inner_line);
        inside = inside.shrunk(1);
    }
    for (int y = 0; y < inside.height; ++y)
        put_rect(bitmap, {inside.x, inside.y + y, inside.width, 1},
                 mix(look.fill_top, look.fill_bottom, y, inside.height - 1));
    return std::make_shared<const Bitmap>(std::move(bitmap));
}

// A 6-pixel black bar from x 2 to 8 whose ends are half discs.
Picture scroll_bar(std::uint8_t alpha) {
    Bitmap bitmap = blank(10, 34);
    gfx::fill_shape_by_coverage(bitmap, argb(alpha, 0, 0, 0), [](double x, double y) {
        // Clamping y to 5..29 turns the test into a distance from the vertical segment at x 5, y 5
        // to 29; radius 3 (squared 9) gives the 6-pixel width and round ends reaching y 2 and 32.
        double cy = std::clamp(y, 5.0, 29.0);
        return (x - 5) * (x - 5) + (y - cy) * (y - cy) <= 9.0;
    });
    return std::make_shared<const Bitmap>(std::move(bitmap));
}

enum class ArrowLook { normal, hot, pressed };

// A triangle pointing up or down in a 10 x 9 box: bare, on a white square with a dark rim, or
// on a light half-transparent square.
Picture arrow(bool up, ArrowLook look) {
    Bitmap bitmap = blank(10, 9);
    Argb color = argb(102, 0, 0, 0);
    // Hot: an opaque white square with a dark outline under an opaque grey triangle; pressed below
    // uses a half-transparent light square instead.
    if (look == ArrowLook::hot) {
        put_rect(bitmap, {0, 0, 10, 9}, argb(255, 255, 255, 255));
        put_outline(bitmap, {0, 0, 10, 9}, argb(255, 72, 72, 72));
        color = argb(255, 102, 102, 102);
    } else if (look == ArrowLook::pressed) {
        put_rect(bitmap, {0, 0, 10, 9}, argb(128, 230, 230, 230));
        color = argb(255, 102, 102, 102);
    }
    gfx::fill_shape_by_coverage(bitmap, color, [up](double x, double y) {
        // v runs down from the top for an up arrow and up from the bottom for a down arrow, so one
        // test serves both; the half-width grows 0.9 per pixel, from 0.5 at v 2.5 to 4.1 at v 6.5.
        double v = up ? y : 9 - y;
        return v >= 2.5 && v <= 6.5 && std::abs(x - 5) <= (v - 2.5) * 0.9 + 0.5;
    });
    return std::make_shared<const Bitmap>(std::move(bitmap));
}

// Normal, hot and pressed pictures; the disabled slot is null.
StateSkin arrow_skin(bool up) {
    return {{arrow(up, ArrowLook::normal), arrow(up, ArrowLook::hot), arrow(up, ArrowLook::pressed),
             nullptr},
            {}};
}

// Pictures in normal, hot, pressed, disabled order: normal has a light inner line and a
// top-to-bottom gradient, hot and pressed are flat fills with no inner line, and disabled has an
// opaque grey border.
StateSkin make_button_skin() {
    auto translucent = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return argb(skin_alpha, r, g, b);
    };
    Argb border = translucent(170, 178, 189);
    Argb hot = translucent(219, 220, 221);
    Argb pressed = translucent(198, 199, 200);
    return {{
                button_picture({border, translucent(250, 251, 253), translucent(250, 251, 253),
                                translucent(229, 237, 240)}),
                button_picture({border, std::nullopt, hot, hot}),
                button_picture({border, std::nullopt, pressed, pressed}),
                button_picture({argb(255, 154, 154, 154), translucent(201, 202, 203),
                                translucent(201, 202, 203), translucent(190, 196, 198)}),
            },
            {5, 5, 5, 5}};
}

StateSkin make_window_skin() {
    Bitmap bitmap = blank(188, 164);
    // Opaque white body first, then the blue band over the top 30 rows, then the border drawn last
    // so it covers both.
    put_rect(bitmap, {0, 0, 188, 164}, argb(255, 255, 255, 255));
    put_rect(bitmap, {0, 0, 188, 30}, title_blue);
    put_outline(bitmap, {0, 0, 188, 164}, title_blue);
    return {{std::make_shared<const Bitmap>(std::move(bitmap))}, {3, 32, 3, 3}};
}

ListSkin make_list_skin() {
    const StateSkin& button = *builtin_button_skin();
    ListSkin skin;
    // Only the normal and disabled pictures are set; the hot and pressed slots stay null.
    skin.background = {{button.pictures[0], nullptr, nullptr, button.pictures[3]}, {5, 5, 5, 5}};
    skin.hot_cell = argb(179, 18, 184, 254);
    skin.pressed_cell = argb(230, 34, 180, 239);
    skin.selected_cell = argb(230, 34, 180, 239);
    skin.selected_hot_cell = argb(179, 18, 184, 254);
    // Normal and hot bars differ only in alpha, 51 and 128; pressed and disabled are null.
    skin.scroll_bar = {{scroll_bar(51), scroll_bar(128), nullptr, nullptr}, {3, 8, 3, 8}};
    skin.up_arrow = arrow_skin(true);
    skin.down_arrow = arrow_skin(false);
    return skin;
}

} // namespace

// The static is initialised once even when first calls race, and every caller then shares the same
// pointer.
std::shared_ptr<const StateSkin> builtin_window_skin() {
    static const auto skin = std::make_shared<const StateSkin>(make_window_skin());
    return skin;
}

std::shared_ptr<const StateSkin> builtin_button_skin() {
    static const auto skin = std::make_shared<const StateSkin>(make_button_skin());
    return skin;
}

std::shared_ptr<const ListSkin> builtin_list_skin() {
    static const auto skin = std::make_shared<const ListSkin>(make_list_skin());
    return skin;
}

} // namespace kit
