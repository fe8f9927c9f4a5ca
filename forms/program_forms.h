#pragma once

// The program's form templates, bound to the program's handlers (windows/).

#include "platform/runtime/declaration.h"

#include <vector>

namespace forms {

std::vector<runtime::WindowDecl> program_forms();

} // namespace forms
