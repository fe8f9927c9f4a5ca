#include "platform/runtime/message_box.h"

#include "platform/runtime/form_runtime.h"

namespace runtime {

int message_box(std::string_view text, int style, std::optional<text::Text> caption,
                std::optional<WindowId> owner) {
    display::MessageBoxRequest request;
    request.text = std::string(text);
    request.caption = caption ? *caption : std::string(default_message_box_caption);
    request.style = style;
    return FormRuntime::instance().message_box(request, owner);
}

} // namespace runtime
