/*
 * Calls each built-in type's own registration, Label before PicBox.
 */
#include "platform/runtime/builtin_controls.h"

#include "platform/runtime/label.h"
#include "platform/runtime/picbox.h"

namespace runtime {

void register_builtin_controls() {
    register_label();
    register_picbox();
}

} // namespace runtime
