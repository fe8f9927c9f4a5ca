#include "windows/list_actions.h"

namespace windows {

void on_item_activated(int, int) {}

void on_item_element_clicked(int, int) {}

void on_list_event8(int, int) {}

} // namespace windows
