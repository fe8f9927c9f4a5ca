#include "platform/runtime/shell_execute_opener.h"

#include "platform/files/wide_path.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

namespace runtime {

bool ShellExecuteOpener::open(const text::Text& name) {
    std::optional<std::wstring> wide = files::wide_path(name);
    if (!wide)
        return false;
    // The shell's handlers may be COM objects, which want the calling thread initialised.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, L"", SW_SHOWNORMAL));
    if (SUCCEEDED(com))
        CoUninitialize();
    // Values above 32 mean the request was handed on.
    return result > 32;
}

} // namespace runtime
