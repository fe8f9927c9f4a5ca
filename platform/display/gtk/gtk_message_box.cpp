#include "platform/display/gtk/gtk_display.h"

#include <future>
#include <memory>

namespace display {

namespace {

using DialogAnswer = std::function<void(MessageBoxAnswer)>;

GtkMessageType message_type_of(MessageBoxIcon icon) {
    return icon == MessageBoxIcon::error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
}

void dialog_response_signal(GtkDialog* dialog, gint, gpointer data) {
    // Every way of closing a box with one OK button answers OK.
    (*static_cast<DialogAnswer*>(data))(MessageBoxAnswer::ok);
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
    gtk_window_set_position(GTK_WINDOW(dialog),
                            owner ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    g_signal_connect_data(dialog, "response", G_CALLBACK(dialog_response_signal),
                          new DialogAnswer(std::move(on_closed)), free_dialog_answer,
                          GConnectFlags(0));
    gtk_widget_show_all(dialog);
    return dialog;
}

MessageBoxAnswer GtkDriver::message_box(const MessageBoxRequest& request) {
    if (!on_ui_thread()) {
        auto answer = std::make_shared<std::promise<MessageBoxAnswer>>();
        std::future<MessageBoxAnswer> button = answer->get_future();
        post([this, request, answer] {
            open_dialog(request, [answer](MessageBoxAnswer result) { answer->set_value(result); });
        });
        return button.get();
    }
    std::optional<MessageBoxAnswer> button;
    GtkWidget* dialog =
        open_dialog(request, [&button](MessageBoxAnswer result) { button = result; });
    while (!button && !m_unwinding)
        g_main_context_iteration(nullptr, TRUE);
    if (!button)
        gtk_widget_destroy(dialog);
    rethrow_pending();
    return *button;
}

} // namespace display
