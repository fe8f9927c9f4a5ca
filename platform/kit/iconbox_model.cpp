/*
 * Keeps an icon list's item-by-element grid in step. Inserting a definition adds a matching cell
 * to every existing item, and inserting items gives each new item one cell per definition; both
 * kinds of new cell are seeded with the definition's starting value and are visible. Positions and
 * returned numbers count from 1. Each setter looks its cell up through find_mutable and reports
 * whether the cell existed.
 */
#include "platform/kit/iconbox_model.h"

#include <algorithm>

namespace kit {

int IconboxModel::insert_element(int position, ElementDefinition definition) {
    // Moves position into 0..element_count, so 0 or a negative position inserts first and anything
    // past the end appends; with 3 definitions, position 10 gives index 3 and returns 4.
    int index = std::clamp(position - 1, 0, element_count());
    // Built before the definition is moved into the list.
    ItemElement initial{{}, definition.value, true};
    m_elements.insert(m_elements.begin() + index, std::move(definition));
    for (auto& item : m_items)
        item.elements.insert(item.elements.begin() + index, initial);
    return index + 1;
}

int IconboxModel::insert_items(std::optional<int> position, std::int32_t value, int count) {
    // Written as a subtraction so that item_count + count is never computed and cannot overflow;
    // with max_items - 1 items, only a count of 1 passes.
    if (count < 1 || count > max_items - item_count())
        return 0;
    int index = item_count();
    // Unlike insert_element, position 0 or a position past the end appends instead of inserting
    // first.
    if (position && *position >= 1 && *position <= item_count())
        index = *position - 1;
    ListItem blank{value, {}};
    for (const auto& definition : m_elements)
        blank.elements.push_back({{}, definition.value, true});
    // All `count` items are copies of the same blank, each with one cell per definition.
    m_items.insert(m_items.begin() + index, std::size_t(count), blank);
    return index + 1;
}

ItemElement* IconboxModel::find_mutable(int item, int element) {
    if (!has_item(item) || !has_element(element))
        return nullptr;
    return &m_items[item - 1].elements[element - 1];
}

const ItemElement* IconboxModel::find(int item, int element) const {
    if (!has_item(item) || !has_element(element))
        return nullptr;
    return &m_items[item - 1].elements[element - 1];
}

bool IconboxModel::set_text(int item, int element, std::string_view text) {
    return set_text(item, element, text::SharedText(text::to_text(text)));
}

bool IconboxModel::set_text(int item, int element, text::SharedText text) {
    auto* cell = find_mutable(item, element);
    if (cell)
        cell->text = std::move(text);
    // False when either number is out of range, with the model left unchanged.
    return cell != nullptr;
}

bool IconboxModel::set_value(int item, int element, std::int32_t value) {
    auto* cell = find_mutable(item, element);
    if (cell)
        cell->value = value;
    return cell != nullptr;
}

bool IconboxModel::set_visible(int item, int element, bool visible) {
    auto* cell = find_mutable(item, element);
    if (cell)
        cell->visible = visible;
    return cell != nullptr;
}

} // namespace kit
