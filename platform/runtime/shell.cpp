/*
 * Passes only open requests to the runtime's opener; every other operation returns false.
 */
#include "platform/runtime/shell.h"

#include "platform/runtime/form_runtime.h"

namespace runtime {

bool shell_execute(ShellOperation operation, std::string_view name) {
    if (operation != ShellOperation::open)
        return false;
    return FormRuntime::instance().shell_open(text::Text(name));
}

} // namespace runtime
