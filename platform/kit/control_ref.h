#pragma once

#include "platform/runtime/ids.h"

namespace kit {

// A control of a window, as the kit's commands take it.
struct ControlRef {
    runtime::WindowId window{};
    runtime::ControlId control{};
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

} // namespace kit
