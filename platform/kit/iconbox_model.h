#pragma once

// The data of an IconboxEx list: element definitions shared by every item, and per item and
// element a text, a value and a visibility flag. Plain data without locking; the list control
// holds it under the runtime's lock.

#include "platform/kit/list_element.h"
#include "platform/text/shared_text.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kit {

struct ItemElement {
    text::SharedText text; // shared: many items may show the same long text
    std::int32_t value = 0;
    bool visible = true;
};

struct ListItem {
    std::int32_t value = 0;
    std::vector<ItemElement> elements; // one per element definition
};

class IconboxModel {
public:
    // More items than this are refused, so no count can exhaust memory and every content
    // position of the largest cells still fits an int.
    static constexpr int max_items = 1 << 18;

    int element_count() const { return int(m_elements.size()); }
    int item_count() const { return int(m_items.size()); }
    // Numbers count from 1; the caller checks them with has_element / has_item.
    const ElementDefinition& element(int number) const { return m_elements[number - 1]; }
    const ListItem& item(int number) const { return m_items[number - 1]; }
    bool has_element(int number) const { return number >= 1 && number <= element_count(); }
    bool has_item(int number) const { return number >= 1 && number <= item_count(); }

    // Inserts a definition at `position` (beyond the end: appended); returns its number.
    int insert_element(int position, ElementDefinition definition);
    // Inserts `count` items before `position` (left out or beyond the end: appended); returns
    // the first one's number, or 0 when `count` is below 1 or the list would grow too large.
    int insert_items(std::optional<int> position, std::int32_t value, int count);

    // Stores a copy of `text` up to its first zero byte.
    bool set_text(int item, int element, std::string_view text);
    bool set_text(int item, int element, text::SharedText text);
    bool set_value(int item, int element, std::int32_t value);
    bool set_visible(int item, int element, bool visible);
    const ItemElement* find(int item, int element) const;

private:
    ItemElement* find_mutable(int item, int element);

    std::vector<ElementDefinition> m_elements;
    std::vector<ListItem> m_items;
};

} // namespace kit
