#include "app_icon.h"

#include <cmath>

namespace make_pictures {

namespace {

constexpr int side = 32;

void put_u16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A film frame with a play triangle: grey levels on black (index = grey level).
std::uint8_t grey_at(int x, int y) {
    bool frame = x >= 3 && x <= 28 && y >= 6 && y <= 25;
    bool frame_inside = x >= 5 && x <= 26 && y >= 8 && y <= 23;
    bool perforation = (y == 7 || y == 24) && x % 3 == 0 && x > 4 && x < 27;
    double px = x + 0.5;
    double py = y + 0.5;
    bool play = px >= 12 && px <= 21 && std::abs(py - 16) <= (21 - px) * 0.62;
    if (play)
        return 200;
    if (frame && !frame_inside && !perforation)
        return 150;
    return 0;
}

} // namespace

std::vector<std::uint8_t> app_icon() {
    std::vector<std::uint8_t> image;
    put_u32(image, 40);       // header size
    put_u32(image, side);     // width
    put_u32(image, side * 2); // height of colours and mask together
    put_u16(image, 1);        // planes
    put_u16(image, 8);        // bits per pixel
    put_u32(image, 0);        // no compression
    put_u32(image, side * side + side * 4);
    put_u32(image, 0);
    put_u32(image, 0);
    put_u32(image, 256); // colours used
    put_u32(image, 0);
    for (std::uint32_t level = 0; level < 256; ++level)
        put_u32(image, level | (level << 8) | (level << 16));
    for (int y = side - 1; y >= 0; --y) // rows bottom up
        for (int x = 0; x < side; ++x)
            image.push_back(grey_at(x, y));
    image.insert(image.end(), side * 4, 0); // the AND mask: every pixel opaque

    std::vector<std::uint8_t> file;
    put_u16(file, 0);
    put_u16(file, 1); // icon
    put_u16(file, 1); // one image
    file.push_back(side);
    file.push_back(side);
    file.push_back(0); // 256 colours
    file.push_back(0);
    put_u16(file, 1);
    put_u16(file, 8);
    put_u32(file, std::uint32_t(image.size()));
    put_u32(file, 6 + 16);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

} // namespace make_pictures
