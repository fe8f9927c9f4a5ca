#pragma once

// The system's opener on Windows: ShellExecuteW with the verb "open", no owner window, no
// parameters, an empty working directory and SW_SHOWNORMAL. The code page 936 name becomes
// UTF-16, so Chinese names open on any system language; an empty name is not handed on.

#include "platform/runtime/shell.h"

namespace runtime {

class ShellExecuteOpener final : public ShellOpener {
public:
    bool open(const text::Text& name) override;
};

} // namespace runtime
