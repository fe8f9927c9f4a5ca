#pragma once

// The program's icon: one 32 x 32 image of 8 bits per pixel with a 256-entry grey palette and
// an empty AND mask, a grey picture on a black ground.

#include <cstdint>
#include <vector>

namespace make_pictures {

std::vector<std::uint8_t> app_icon();

} // namespace make_pictures
