#include "platform/kit/iconbox_ex.h"

namespace kit {

IconboxEx::IconboxEx(const runtime::ControlDecl& declaration) : Control(declaration) {}

bool IconboxEx::insert_element(int position, ElementDefinition definition) {
    m_model.insert_element(position, std::move(definition));
    invalidate();
    return true;
}

int IconboxEx::insert_items(std::optional<int> position, std::int32_t value, int count,
                            bool no_redraw) {
    int first = m_model.insert_items(position, value, count);
    if (first != 0 && !no_redraw)
        invalidate();
    return first;
}

bool IconboxEx::set_text(int item, int element, std::string_view text, bool no_redraw) {
    bool done = m_model.set_text(item, element, text);
    if (done)
        item_changed(item, no_redraw);
    return done;
}

bool IconboxEx::set_value(int item, int element, std::int32_t value, bool no_redraw) {
    bool done = m_model.set_value(item, element, value);
    if (done)
        item_changed(item, no_redraw);
    return done;
}

bool IconboxEx::set_visible(int item, int element, bool visible, bool no_redraw) {
    bool done = m_model.set_visible(item, element, visible);
    if (done)
        item_changed(item, no_redraw);
    return done;
}

void IconboxEx::refresh() {
    invalidate();
}

void IconboxEx::item_changed(int, bool no_redraw) {
    if (!no_redraw)
        invalidate();
}

} // namespace kit
