#pragma once

// The system's opener, used where the application installed none.

#ifdef _WIN32
#include "platform/runtime/shell_execute_opener.h"
namespace runtime {
using SystemOpener = ShellExecuteOpener;
}
#else
#include "platform/runtime/xdg_opener.h"
namespace runtime {
using SystemOpener = XdgOpener;
}
#endif
