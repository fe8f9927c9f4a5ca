#pragma once

#include <cstddef>

namespace runtime {

// A block of `size` bytes, not zeroed; null when it cannot be had. Usable from any thread and
// after the application has ended.
void* allocate_block(std::size_t size);
// A null block is ignored.
void free_block(void* block);

} // namespace runtime
