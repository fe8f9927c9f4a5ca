/*
 * Thin wrappers over the C heap's std::malloc and std::free.
 */
#include "platform/runtime/memory.h"

#include <cstdlib>

namespace runtime {

void* allocate_block(std::size_t size) {
    return std::malloc(size);
}

void free_block(void* block) {
    std::free(block);
}

} // namespace runtime
