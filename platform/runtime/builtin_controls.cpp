#include "platform/runtime/builtin_controls.h"

namespace runtime {

void register_builtin_controls() {
    // Label and PicBox register here.
}

} // namespace runtime
