#pragma once

// The shell support: handing a file or folder to the system's opener. The program's name is
// passed on exactly as given (a code page 936, Windows-style path); the opener decides how it
// maps to this system (see xdg_opener.h). Tests install a recording opener instead.

#include "platform/text/text.h"

#include <string_view>

namespace runtime {

enum class ShellOperation : int {
    open = 4,
};

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // "open" of `name`; returns once the request has been handed on, without waiting for it.
    virtual bool open(const text::Text& name) = 0;
};

// Hands `name` to the application's opener with the operation's verb; the result tells whether
// the request was handed on.
bool shell_execute(ShellOperation operation, std::string_view name);

} // namespace runtime
