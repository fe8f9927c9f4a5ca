#pragma once

// The main window's behaviour: the handlers that its form binds to the window's created, moved
// and resized events and to its three title-bar buttons. They keep no state of their own; what
// they change are properties of the two windows, the image group and the worker's handle.

namespace windows {

// created: opens the loading window, sizes the image group and starts the loader's thread.
void on_main_window_created();
// moved: keeps the loading window against the visible main window's right edge.
void on_main_window_moved();
// resized: lays the list and the title-bar buttons out for the window's size.
void layout_main_window();

void on_minimize_clicked();
// Switches between maximised ("中") and restored and centred ("大").
void on_maximize_clicked();
void on_close_clicked();

} // namespace windows
