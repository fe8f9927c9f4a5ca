#pragma once

// Writes pictures in the formats that Lumora's previews come in, so that demos, tests and
// benchmarks make their own fixtures (PNG files come from gfx::encode_png). Each returns the
// file's bytes; empty on failure.

#include "platform/gfx/bitmap.h"
#include "platform/text/text.h"

#include <span>

namespace demo {

// A progressive file carries the picture in several scans, coarse first.
text::ByteSet encode_jpeg(const gfx::Bitmap& picture, int quality = 85, bool progressive = false);
// An endlessly looping animation, every frame the full picture, on a 6 x 6 x 6 colour cube;
// fully transparent pixels stay transparent.
text::ByteSet encode_gif(std::span<const gfx::Bitmap> frames, int delay_centiseconds);

} // namespace demo
