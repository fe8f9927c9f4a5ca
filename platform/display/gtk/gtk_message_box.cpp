/*
 * Shows the runtime's message box as a modal message dialog with one OK button. open_dialog builds
 * and shows the dialog and hands the answer to a callback that the response signal calls.
 * message_box waits for that answer in one of two ways. On the user-interface thread it runs
 * nested main-loop iterations. From any other thread it posts the opening as a task and blocks on
 * a future.
 */
#include "platform/display/gtk/gtk_display.h"

#include <future>
#include <memory>

namespace display {

namespace {

using DialogAnswer = std::function<void(MessageBoxAnswer)>;

GtkMessageType message_type_of(MessageBoxIcon icon) {
    // Every icon other than error shows as a plain message.
    return icon == MessageBoxIcon::error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
}

// Message dialogs no longer draw their icon themselves: it goes left of the texts.
void show_icon(GtkMessageDialog* dialog, const char* icon_name) {
    GtkWidget* texts = gtk_message_dialog_get_message_area(dialog);
    GtkWidget* row = gtk_widget_get_parent(texts);
    GtkWidget* image = gtk_image_new_from_icon_name(icon_name, GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
    // pack_start puts the image after the row's other start-packed children; the reorder moves it
    // to index 0, left of the texts.
    gtk_box_reorder_child(GTK_BOX(row), image, 0);
}

// A dialog's decoration: the window manager offers to move and close it, nothing else.
void decorate_as_dialog(GtkWidget* dialog) {
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    // The window-system window must exist before its window-manager functions can be set, hence
    // the realize before any show.
    gtk_widget_realize(dialog);
    gdk_window_set_functions(gtk_widget_get_window(dialog),
                             GdkWMFunction(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
}

void dialog_response_signal(GtkDialog* dialog, gint, gpointer data) {
    // Every way of closing a box with one OK button answers OK.
    (*static_cast<DialogAnswer*>(data))(MessageBoxAnswer::ok);
    // Destroying the dialog disconnects this handler, and the closure's destroy notify deletes the
    // callback.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void free_dialog_answer(gpointer data, GClosure*) {
    delete static_cast<DialogAnswer*>(data);
}

} // namespace

// A box without an owner belongs to the hidden owner window and stands in the screen's middle.
GtkWidget* GtkDriver::open_dialog(const MessageBoxRequest& request, DialogAnswer on_closed) {
    Toplevel* owner = find(request.owner);
    GtkWindow* parent = owner ? owner->window() : owner_window();
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, message_type_of(request.icon),
                               GTK_BUTTONS_OK, "%s", request.text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
    if (request.icon == MessageBoxIcon::error)
        show_icon(GTK_MESSAGE_DIALOG(dialog), "dialog-error");
    gtk_window_set_position(GTK_WINDOW(dialog),
                            owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    g_signal_connect_data(dialog, "response", G_CALLBACK(dialog_response_signal),
                          new DialogAnswer(std::move(on_closed)), free_dialog_answer,
                          GConnectFlags(0));
    decorate_as_dialog(dialog);
    gtk_widget_show_all(dialog);
    return dialog;
}

MessageBoxAnswer GtkDriver::message_box(const MessageBoxRequest& request) {
    if (!on_ui_thread()) {
        auto answer = std::make_shared<std::promise<MessageBoxAnswer>>();
        std::future<MessageBoxAnswer> button = answer->get_future();
        // The request and the shared promise are captured by value, and the user-interface thread
        // sets the promise's value when the box is answered.
        post([this, request, answer] {
            open_dialog(request, [answer](MessageBoxAnswer result) { answer->set_value(result); });
        });
        return button.get();
    }
    std::optional<MessageBoxAnswer> button;
    GtkWidget* dialog =
        open_dialog(request, [&button](MessageBoxAnswer result) { button = result; });
    // Nested iterations keep the windows, tasks and timers running while the box is open; an
    // exception caught by run_guarded ends the wait as well.
    while (!button && !m_unwinding)
        g_main_context_iteration(nullptr, TRUE);
    // The dialog is still open only when unwinding ended the wait; rethrow_pending then throws, so
    // *button is read only after an answer came.
    if (!button)
        gtk_widget_destroy(dialog);
    rethrow_pending();
    return *button;
}

} // namespace display
