#pragma once

// The video list's actions: its form binds these to the list's item_double_clicked,
// item_released and hot_item_changed events. Items and elements are numbered from 1; element 3
// of every item holds the video's path.

namespace windows {

// item_double_clicked: opens the item's video, whatever the element.
void on_item_activated(int item, int element);
// item_released: "打开" opens the video, "位置" its folder; other elements do nothing.
void on_item_element_clicked(int item, int element);
// hot_item_changed: nothing to do.
void on_list_event8(int item, int element);

} // namespace windows
