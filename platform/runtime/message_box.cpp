/*
 * Turns a message-box call into a display request. The text and caption are converted from GBK to
 * UTF-8, the style picks the icon, and the buttons are always OK. The display's answer maps to 1
 * for OK and 0 otherwise.
 */
#include "platform/runtime/message_box.h"

#include "platform/runtime/form_runtime.h"
#include "platform/text/code_page.h"

namespace runtime {

namespace {

// Of the style's icon nibble only the error icon is known; the buttons are always OK.
display::MessageBoxIcon icon_of(int style) {
    // Only the 0xF0 bits are compared: style 16 gives the error icon, while 0 or 32 give none.
    constexpr int icon_bits = 0xF0;
    return (style & icon_bits) == message_box_error ? display::MessageBoxIcon::error
                                                    : display::MessageBoxIcon::none;
}

int result_of(std::optional<display::MessageBoxAnswer> answer) {
    // An absent answer or any answer other than OK yields 0.
    constexpr int result_ok = 1;
    return answer == display::MessageBoxAnswer::ok ? result_ok : 0;
}

} // namespace

int message_box(std::string_view text, int style, std::optional<text::Text> caption,
                std::optional<WindowId> owner) {
    display::MessageBoxRequest request;
    request.text = text::gbk_to_utf8(text);
    // Without a caption, the default caption is used.
    request.caption = text::gbk_to_utf8(caption ? *caption : default_message_box_caption);
    request.icon = icon_of(style);
    request.buttons = display::MessageBoxButtons::ok;
    return result_of(FormRuntime::instance().message_box(request, owner));
}

} // namespace runtime
