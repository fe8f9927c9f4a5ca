/*
 * Forwards each read or write by window, control and index to the FormRuntime singleton. The int
 * and text readers are that same read, converted by int_of or text_of.
 */
#include "platform/runtime/properties.h"

#include "platform/runtime/form_runtime.h"

namespace runtime {

PropertyValue read_unit_property(WindowId window, ControlId control, PropertyIndex index) {
    return FormRuntime::instance().read_property(window, control, index);
}

bool write_unit_property(WindowId window, ControlId control, PropertyIndex index,
                         PropertyValue value) {
    // The value is moved on, so the caller's copy is not duplicated on the way to the runtime.
    return FormRuntime::instance().write_property(window, control, index, std::move(value));
}

std::int32_t read_unit_int(WindowId window, ControlId control, PropertyIndex index) {
    return int_of(read_unit_property(window, control, index));
}

text::Text read_unit_text(WindowId window, ControlId control, PropertyIndex index) {
    return text_of(read_unit_property(window, control, index));
}

} // namespace runtime
