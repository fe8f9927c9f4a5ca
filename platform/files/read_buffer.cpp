#include "platform/files/file_io.h"

#include <new>

namespace files {

bool ReadBuffer::reserve(std::size_t size) {
    if (size <= m_capacity)
        return true;
    // No zero-filling: every read writes what it hands out.
    m_bytes.reset(new (std::nothrow) std::uint8_t[size]);
    m_capacity = m_bytes ? size : 0;
    return m_bytes != nullptr;
}

} // namespace files
