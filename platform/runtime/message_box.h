#pragma once

#include "platform/runtime/ids.h"
#include "platform/text/text.h"

#include <optional>
#include <string_view>

namespace runtime {

inline constexpr std::string_view default_message_box_caption =
    "\xD0\xC5\xCF\xA2\xA3\xBA"; // 信息：

// Styles: one OK button, and the error icon with it.
inline constexpr int message_box_ok = 0;
inline constexpr int message_box_error = 16;

// Shows a modal box and returns the button that closed it (1 for OK). Any thread: the calling
// thread waits while the user-interface thread goes on. Without an owner the box is modal to
// the task.
int message_box(std::string_view text, int style = message_box_ok,
                std::optional<text::Text> caption = std::nullopt,
                std::optional<WindowId> owner = std::nullopt);

} // namespace runtime
