#pragma once

// The baseline the picture benchmarks compare against: libjpeg-turbo's 1/8 DCT-scaled decode
// from memory into a 32-bit buffer, and nothing else.

#include <cstdint>
#include <span>
#include <vector>

namespace bench {

// Decodes `jpeg` at 1/8 scale into `pixels` (resized to fit, so a reused buffer costs no
// allocation).
void scaled_decode(std::span<const std::uint8_t> jpeg, std::vector<unsigned char>& pixels);

} // namespace bench
