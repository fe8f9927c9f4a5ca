#include "windows/main_window.h"

namespace windows {

void on_main_window_created() {}

void on_main_window_moved() {}

void layout_main_window() {}

void on_minimize_clicked() {}

void on_maximize_clicked() {}

void on_close_clicked() {}

} // namespace windows
