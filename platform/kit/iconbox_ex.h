#pragma once

// IconboxEx: a scrolling grid of item cells, each drawn from the list's element definitions.
//
// The model (iconbox_model.h) is written from any thread through the list commands and read
// by painting and hit-testing on the user-interface thread; the runtime's lock, held around
// both, keeps them apart. A change repaints only the changed item's cell, unless the caller
// asks for no redraw.

#include "platform/kit/iconbox_model.h"
#include "platform/runtime/control.h"

#include <string_view>

namespace kit {

class IconboxEx final : public runtime::Control {
public:
    static constexpr const char* type_name = "IconboxEx";

    explicit IconboxEx(const runtime::ControlDecl& declaration);

    const IconboxModel& model() const { return m_model; }

    bool insert_element(int position, ElementDefinition definition);
    int insert_items(std::optional<int> position, std::int32_t value, int count, bool no_redraw);
    bool set_text(int item, int element, std::string_view text, bool no_redraw);
    bool set_value(int item, int element, std::int32_t value, bool no_redraw);
    bool set_visible(int item, int element, bool visible, bool no_redraw);
    void refresh();

private:
    void item_changed(int item, bool no_redraw);

    IconboxModel m_model;
};

} // namespace kit
