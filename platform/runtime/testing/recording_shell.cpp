/*
 * Appends each open request to a list under a mutex and reports it as handed on. requests returns
 * a copy.
 */
#include "platform/runtime/testing/recording_shell.h"

namespace runtime::testing {

bool RecordingShell::open(const text::Text& name) {
    std::lock_guard lock(m_mutex);
    m_requests.push_back(name);
    return true;
}

std::vector<text::Text> RecordingShell::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

} // namespace runtime::testing
