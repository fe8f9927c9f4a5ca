/*
 * Builds SharedText values; an owned text is moved into a shared buffer that the view points into.
 */
#include "platform/text/shared_text.h"

namespace text {

SharedText::SharedText(std::string_view bytes) : SharedText(Text(bytes)) {}

SharedText::SharedText(Text&& owned) {
    // An empty text keeps no buffer.
    if (owned.empty())
        return;
    m_owner = std::make_shared<const Text>(std::move(owned));
    m_view = *m_owner;
}

SharedText::SharedText(std::shared_ptr<const Text> owner, std::string_view within)
    : m_owner(std::move(owner)), m_view(within) {}

} // namespace text
