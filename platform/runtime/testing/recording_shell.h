#pragma once

#include "platform/runtime/shell.h"

#include <mutex>
#include <vector>

namespace runtime::testing {

// A shell that records every "open" request instead of starting anything.
class RecordingShell final : public ShellOpener {
public:
    bool open(const text::Text& name) override;
    std::vector<text::Text> requests() const;

private:
    mutable std::mutex m_mutex;
    std::vector<text::Text> m_requests;
};

} // namespace runtime::testing
