/*
 * Builds the progress GIF. render turns dot_angles into a screen of palette indexes, and
 * progress_gif keeps the last drawn screen. Frame 1 goes out whole, and each later frame goes out
 * as change_frame's rectangle of differences from that screen. Frames named by holds skip drawing
 * and emit a one-pixel transparent hold instead.
 */
#include "progress_animation.h"

#include "gif_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace make_pictures {

namespace {

constexpr int width = 400;
constexpr int height = 300;
constexpr int frame_count = 95;
// Delay is in hundredths of a second, so 3 is 30 ms. keep is disposal 1, which leaves each frame
// in place under the next frame's transparent pixels.
constexpr int delay = 3;
constexpr int keep = 1;
// render writes only indexes 0 to 60, so this index never marks a drawn pixel.
constexpr int transparent = 63;
constexpr int shades = 20;

constexpr gfx::Argb ground = gfx::argb(255, 26, 20, 30);
constexpr std::array<gfx::Argb, 3> dot_colors{gfx::argb(255, 255, 146, 36),  // orange
                                              gfx::argb(255, 38, 214, 230),  // cyan
                                              gfx::argb(255, 160, 92, 240)}; // violet

// The ring: its centre, radius, and dots.
constexpr double centre_x = 200;
constexpr double centre_y = 118;
constexpr double ring_radius = 78;
constexpr double dot_radius = 4.2;
constexpr int dot_count = 24;

// Frames that hold the picture (1-based numbers): a single transparent pixel each.
bool holds(int frame) {
    // Frame 2 repeats frame 1's rest angles, and frames 49 to 52 repeat frame 48's closed arc at a
    // full turn.
    return frame == 2 || (frame >= 49 && frame <= 52);
}

// Index 0 is the ground, then `shades` blends towards each dot colour, then spare entries, and
// 63 is the transparent index.
std::vector<gfx::Argb> palette() {
    std::vector<gfx::Argb> colors{ground};
    for (gfx::Argb color : dot_colors) {
        for (int shade = 1; shade <= shades; ++shade) {
            auto blend = [&](int shift) {
                int a = int((ground >> shift) & 0xFF);
                int b = int((color >> shift) & 0xFF);
                // Orange's red at shade 10 is 26 + 229 * 10 / 20 = 140; shade 20 reaches the dot
                // colour exactly.
                return std::uint8_t(a + (b - a) * shade / shades);
            };
            colors.push_back(gfx::argb(255, blend(16), blend(8), blend(0)));
        }
    }
    // There are 61 entries so far, padded to 64 to give the writer its power-of-two table.
    while (colors.size() < 64)
        colors.push_back(ground);
    return colors;
}

double ease(double t) {
    return (1 - std::cos(std::numbers::pi * t)) / 2;
}

// The angle of every dot at frame `frame` (1-based): at rest on the ring, then sweeping round
// with the spacing closing into an arc behind the leading dot, then opening back.
std::array<double, dot_count> dot_angles(int frame) {
    constexpr double full = 2 * std::numbers::pi / dot_count;
    constexpr double closed = full * 0.28;
    double head = 0;
    double spacing = full;
    if (frame >= 3 && frame <= 48) {
        // At frame 25, e = 0.5, so the head is at 180 degrees and the spacing is 9.6 degrees,
        // halfway between 15 and 4.2.
        double e = ease((frame - 2) / 46.0);
        head = e * 2 * std::numbers::pi;
        spacing = full + (closed - full) * e;
    } else if (frame >= 49 && frame <= 95) {
        // At frame 95 e is 1, giving full spacing at a whole turn, which is frame 1's picture, so
        // the loop joins.
        double e = frame <= 52 ? 0 : ease((frame - 52) / 43.0);
        head = 2 * std::numbers::pi;
        spacing = closed + (full - closed) * e;
    }
    std::array<double, dot_count> angles{};
    for (int i = 0; i < dot_count; ++i)
        angles[std::size_t(i)] = -std::numbers::pi / 2 + head - i * spacing;
    return angles;
}

using Screen = std::vector<std::uint8_t>;

// The whole picture of one frame as colour indexes, dots antialiased by coverage.
Screen render(int frame) {
    Screen screen(std::size_t(width) * height, 0);
    std::vector<int> strength(screen.size(), 0);
    auto angles = dot_angles(frame);
    for (int i = 0; i < dot_count; ++i) {
        double cx = centre_x + ring_radius * std::cos(angles[std::size_t(i)]);
        double cy = centre_y + ring_radius * std::sin(angles[std::size_t(i)]);
        int first_color = 1 + (i % 3) * shades;
        for (int y = int(cy - dot_radius) - 1; y <= int(cy + dot_radius) + 1; ++y) {
            for (int x = int(cx - dot_radius) - 1; x <= int(cx + dot_radius) + 1; ++x) {
                double distance = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                // Coverage is full up to 3.7 from the centre and none from 4.7. At 4.2 the shade
                // is 10, which for dot 1 (cyan) is index 21 + 10 - 1 = 30.
                int shade =
                    int(std::lround(std::clamp(dot_radius + 0.5 - distance, 0.0, 1.0) * shades));
                std::size_t at = std::size_t(y) * width + x;
                // Where dots overlap, the stronger shade wins; shade 0 is never written, so
                // uncovered pixels keep ground index 0.
                if (shade > strength[at]) {
                    strength[at] = shade;
                    screen[at] = std::uint8_t(first_color + shade - 1);
                }
            }
        }
    }
    return screen;
}

GifFrame whole_frame(const Screen& screen) {
    return {{0, 0, width, height}, screen, delay, keep, transparent};
}

GifFrame hold_frame() {
    return {{0, 0, 1, 1}, {transparent}, delay, keep, transparent};
}

// The rectangle of what changed, with unchanged pixels transparent.
GifFrame change_frame(const Screen& before, const Screen& after) {
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (before[std::size_t(y) * width + x] != after[std::size_t(y) * width + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return hold_frame();
    GifFrame frame{{left, top, right - left + 1, bottom - top + 1}, {}, delay, keep, transparent};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            std::size_t at = std::size_t(y) * width + x;
            // Unchanged pixels go transparent so the kept frame shows through.
            frame.indices.push_back(before[at] == after[at] ? std::uint8_t(transparent)
                                                            : after[at]);
        }
    return frame;
}

} // namespace

std::vector<std::uint8_t> progress_gif() {
    // Colour resolution 6, the background set to the transparent index, and loop count 0 for
    // endless repeat.
    GifAnimation animation{{width, height}, palette(), 6, transparent, 0, {}};
    Screen shown = render(1);
    animation.frames.push_back(whole_frame(shown));
    for (int frame = 2; frame <= frame_count; ++frame) {
        if (holds(frame)) {
            animation.frames.push_back(hold_frame());
            continue;
        }
        Screen next = render(frame);
        animation.frames.push_back(change_frame(shown, next));
        shown = std::move(next);
    }
    return write_gif(animation);
}

} // namespace make_pictures
