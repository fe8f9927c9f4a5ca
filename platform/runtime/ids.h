#pragma once

// Identities of windows and controls: 32-bit numbers that forms give to what they declare.
// A control is addressed by (window, control); the control id `ControlId::window` addresses the
// window itself, its common and own properties.

#include <cstdint>

namespace runtime {

enum class WindowId : std::uint32_t {};

enum class ControlId : std::uint32_t {
    window = 0,
};

} // namespace runtime
