/*
 * Binds the main window form's nine events to the handlers in windows/ and returns that form with
 * the loading window form, which takes no handlers.
 */
#include "forms/program_forms.h"

#include "forms/loading_window_form.h"
#include "forms/main_window_form.h"
#include "windows/list_actions.h"
#include "windows/main_window.h"

namespace forms {

std::vector<runtime::WindowDecl> program_forms() {
    // Designated initialisers must follow the struct's member order, so a new handler goes in its
    // declared place.
    MainWindowHandlers handlers{
        .created = windows::on_main_window_created,
        .moved = windows::on_main_window_moved,
        .resized = windows::layout_main_window,
        .minimize_clicked = windows::on_minimize_clicked,
        .maximize_clicked = windows::on_maximize_clicked,
        .close_clicked = windows::on_close_clicked,
        .item_released = windows::on_item_element_clicked,
        .hot_item_changed = windows::on_list_event8,
        .item_double_clicked = windows::on_item_activated,
    };
    return {main_window_form(handlers), loading_window_form()};
}

} // namespace forms
