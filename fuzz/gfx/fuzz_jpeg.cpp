/*
 * Binds the shared picture harness to JPEG, both at startup and for each input.
 */
#include "fuzz/gfx/picture_fuzzer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzz_gfx::initialize(argc, argv, fuzz_gfx::Format::jpeg);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_gfx::run_one(fuzz_gfx::Format::jpeg, data, size);
}
