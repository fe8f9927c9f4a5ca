#pragma once

// The harness the four picture fuzzers share. Each input follows its format's signature, which
// the harness puts in front, so every run reaches that format's decoder; at start a few small
// valid pictures are written into a fresh corpus folder as seeds.

#include <cstddef>
#include <cstdint>

namespace fuzz_gfx {

enum class Format { png, jpeg, gif, ico };

int initialize(int* argc, char*** argv, Format format);
int run_one(Format format, const std::uint8_t* data, std::size_t size);

} // namespace fuzz_gfx
