#include "platform/display/win32/win32_conversions.h"
#include "platform/display/win32/win32_display.h"

#include <future>

namespace display {

// A box without an owner is modal to its thread's task and belongs to the thread that asks for
// it, which may be a worker: the user-interface thread goes on meanwhile. A box with an owner is
// shown on the owner's thread.
MessageBoxAnswer Win32Driver::message_box(const MessageBoxRequest& request) {
    if (request.owner != no_window && !on_ui_thread()) {
        auto answer = std::make_shared<std::promise<MessageBoxAnswer>>();
        std::future<MessageBoxAnswer> button = answer->get_future();
        post([this, request, answer] {
            Toplevel* owner = find(request.owner);
            answer->set_value(show_message_box(request, owner ? owner->hwnd : nullptr));
        });
        return button.get();
    }
    Toplevel* owner = on_ui_thread() ? find(request.owner) : nullptr;
    MessageBoxAnswer answer = show_message_box(request, owner ? owner->hwnd : nullptr);
    if (on_ui_thread())
        rethrow_pending();
    return answer;
}

// OK is the only button a box offers, so every way of closing it answers OK.
MessageBoxAnswer Win32Driver::show_message_box(const MessageBoxRequest& request, HWND owner) {
    UINT style = MB_OK | MB_SETFOREGROUND | (owner ? MB_APPLMODAL : MB_TASKMODAL);
    if (request.icon == MessageBoxIcon::error)
        style |= MB_ICONERROR;
    MessageBoxW(owner, wide_from_utf8(request.text).c_str(),
                wide_from_utf8(request.caption).c_str(), style);
    return MessageBoxAnswer::ok;
}

} // namespace display
