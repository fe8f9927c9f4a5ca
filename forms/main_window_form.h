#pragma once

// The declaration of MainWindow: a borderless 791 x 544 window, created hidden and centred,
// dressed by the kit's skinned frame, with three title-bar buttons and the video list.

#include "platform/runtime/declaration.h"
#include "platform/runtime/event.h"

namespace forms {

// The handlers the form binds; one left empty is not bound.
struct MainWindowHandlers {
    runtime::EventHandler created;
    runtime::EventHandler moved;
    runtime::EventHandler resized;
    runtime::EventHandler minimize_clicked;
    runtime::EventHandler maximize_clicked;
    runtime::EventHandler close_clicked;
    runtime::EventHandler item_released;
    runtime::EventHandler hot_item_changed;
    runtime::EventHandler item_double_clicked;
};

runtime::WindowDecl main_window_form(const MainWindowHandlers& handlers);

} // namespace forms
