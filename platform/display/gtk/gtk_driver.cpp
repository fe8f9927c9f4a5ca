#include "platform/display/gtk/gtk_driver.h"

#include "platform/display/gtk/gtk_display.h"

#include <clocale>
#include <utility>

namespace display {

void GtkDriver::destroy_all() {
    while (!m_windows.empty())
        destroy_window(m_windows.begin()->first);
    if (m_owner)
        gtk_widget_destroy(std::exchange(m_owner, nullptr));
    for (auto& [shape, cursor] : m_cursors)
        g_object_unref(cursor);
    m_cursors.clear();
}

Toplevel* GtkDriver::find(WindowHandle window) {
    auto found = m_windows.find(window);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void GtkDriver::close_display() {
    if (m_closed)
        return;
    destroy_all();
    // The windows go with the flush; the connection ends with the process. Closing it here would
    // leave the toolkit's own objects disconnecting from a display that is gone.
    gdk_display_flush(gdk_display_get_default());
    m_closed = true;
}

std::unique_ptr<Driver> open_gtk_driver() {
    // Windows here are placed by the program; a display server that lets programs place their
    // windows is preferred where there is one.
    gdk_set_allowed_backends("x11,*");
    // The program never draws with GL: without this the toolkit loads a whole GL stack (tens of
    // megabytes with a software renderer) when the display opens.
    g_setenv("GDK_GL", "disable", FALSE);
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    // The toolkit takes the user's locale; numbers keep being written and read the C way.
    setlocale(LC_NUMERIC, "C");
    return std::make_unique<GtkDriver>();
}

} // namespace display
