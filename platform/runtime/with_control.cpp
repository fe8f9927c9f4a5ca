/*
 * Adapts the function-pointer visitor and its context into the callable that
 * FormRuntime::visit_control takes.
 */
#include "platform/runtime/with_control.h"

#include "platform/runtime/form_runtime.h"

namespace runtime::detail {

bool visit_control(WindowId window, ControlId control, ControlVisitor visitor, void* context) {
    return FormRuntime::instance().visit_control(
        window, control, [visitor, context](Control& found) { visitor(context, found); });
}

} // namespace runtime::detail
