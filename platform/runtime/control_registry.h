#pragma once

// Control types by name. A control library registers a factory per type ("ButtonEx", ...)
// before the application starts; the runtime's own types come from register_builtin_controls().
// A declaration of a type that nobody registered gets a plain Control, which keeps its
// properties and draws nothing.

#include "platform/runtime/control.h"
#include "platform/runtime/declaration.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace runtime {

using ControlFactory = std::function<std::unique_ptr<Control>(const ControlDecl&)>;

// Any thread; a later registration of the same name replaces the earlier one.
void register_control_type(std::string type, ControlFactory factory);

std::unique_ptr<Control> create_control(const ControlDecl& declaration);

} // namespace runtime
