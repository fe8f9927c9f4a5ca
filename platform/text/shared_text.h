#pragma once

// A text that shares its bytes instead of holding a copy: a view into a buffer that every copy
// of the text keeps alive. Texts cut from one large text (the values of cache items that overlap)
// then cost that one text in all, however many of them there are and however far they overlap.

#include "platform/text/text.h"

#include <memory>
#include <string_view>

namespace text {

class SharedText {
public:
    // The empty text.
    SharedText() = default;
    // A text of its own, copied from `bytes` or taken over from `owned`.
    explicit SharedText(std::string_view bytes);
    explicit SharedText(const char* bytes) : SharedText(std::string_view(bytes)) {}
    explicit SharedText(Text&& owned);
    // Bytes of `owner`: `within` must be a view into it.
    SharedText(std::shared_ptr<const Text> owner, std::string_view within);

    std::string_view view() const { return m_view; }
    operator std::string_view() const { return m_view; }
    bool empty() const { return m_view.empty(); }
    std::size_t size() const { return m_view.size(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.m_view == b.m_view;
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.m_view == b; }

private:
    std::shared_ptr<const Text> m_owner;
    std::string_view m_view;
};

} // namespace text
