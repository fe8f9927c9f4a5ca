#pragma once

// The system's opener on this platform: `xdg-open NAME`, found on PATH and started with an
// argument vector (never a command line), not waited for; the child is reaped in the
// background. The name is mapped with files::native_path; a name that maps to nothing (an empty
// name, or a drive other than Z:) is not handed on, since it names nothing here.

#include "platform/runtime/shell.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// The argument vector for `name`, or nothing when it maps to no file name.
std::optional<std::vector<std::string>> xdg_open_arguments(std::string_view cp936_name);

class XdgOpener final : public ShellOpener {
public:
    bool open(const text::Text& name) override;
};

} // namespace runtime
