#pragma once

// The declaration of LoadingWindow: a borderless 400 x 300 window with rounded corners and no
// taskbar button, shown centred at once, with a progress label over the loading animation.

#include "platform/runtime/declaration.h"

namespace forms {

runtime::WindowDecl loading_window_form();

} // namespace forms
