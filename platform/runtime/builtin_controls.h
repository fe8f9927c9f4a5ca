#pragma once

namespace runtime {

// Registers the runtime's own control types (Label, PicBox). application_main() calls it; each
// built-in type adds its registration to builtin_controls.cpp.
void register_builtin_controls();

} // namespace runtime
