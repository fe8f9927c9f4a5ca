#pragma once

// PNG writing for tools and tests: 8-bit RGBA with the premultiplication undone.

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <vector>

namespace gfx {

// Empty only when libpng fails, which it does not for a valid bitmap short of memory.
std::vector<std::uint8_t> encode_png(const Bitmap& bitmap);

} // namespace gfx
