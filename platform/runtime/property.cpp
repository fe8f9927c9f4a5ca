/*
 * Computes the value a write to a common property stores: positions and extents are clamped to
 * their bounds, and visible and disabled are folded to 0 or 1.
 */
#include "platform/runtime/property.h"

#include <algorithm>

namespace runtime {

std::int32_t bound_common_value(CommonProperty property, std::int32_t value) {
    switch (property) {
    case CommonProperty::left:
    case CommonProperty::top:
        return std::clamp(value, min_position, max_position);
    case CommonProperty::width:
    case CommonProperty::height:
        // A width of -3 becomes 0, and 40000 becomes 32627.
        return std::clamp(value, 0, max_extent);
    case CommonProperty::visible:
    case CommonProperty::disabled:
        return value != 0 ? 1 : 0;
    case CommonProperty::tag:
    case CommonProperty::mouse_pointer:
        break;
    }
    // tag and mouse_pointer keep their value here, as does any number that matches no case.
    return value;
}

} // namespace runtime
