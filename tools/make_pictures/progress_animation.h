#pragma once

// The loading window's animation: on a near-black ground, a ring of small orange, cyan and
// violet dots sweeps round into a trailing arc and settles back into the ring. 95 frames of
// 30 ms that loop without end; after the first frame every frame redraws only what moved, and
// the frames that hold the picture are a single transparent pixel.

#include <cstdint>
#include <vector>

namespace make_pictures {

std::vector<std::uint8_t> progress_gif();

} // namespace make_pictures
