#pragma once

// IconboxEx: a scrolling grid of item cells, each drawn from the list's element definitions.
//
// The model (iconbox_model.h) is written from any thread through the list commands and read
// by painting and hit-testing on the user-interface thread; the runtime's lock, held around
// both, keeps them apart. A change repaints only the changed item's cell, and painting draws
// only the cells that meet the damaged area, so a list of thousands of items costs what its
// visible rows cost.
//
// Mouse: a left press selects the item under the pointer; every left release over an item
// raises item_released, the second press of a double-click item_double_clicked, and a move onto
// another item or element hot_item_changed, each with the item and element under the pointer
// (element 0: none). The wheel and the scroll bar scroll the rows.

#include "platform/kit/cell_layout.h"
#include "platform/kit/iconbox_model.h"
#include "platform/kit/list_skin.h"
#include "platform/kit/scroll_bar.h"
#include "platform/runtime/control.h"

#include <memory>
#include <optional>
#include <string_view>

namespace kit {

// An item and an element of it; 0 for none.
struct ListHit {
    int item = 0;
    int element = 0;
    friend bool operator==(const ListHit&, const ListHit&) = default;
};

class IconboxEx final : public runtime::Control {
public:
    static constexpr const char* type_name = "IconboxEx";

    explicit IconboxEx(const runtime::ControlDecl& declaration);

    // --- List commands (any thread, under the runtime lock) ---
    const IconboxModel& model() const { return m_model; }
    bool insert_element(int position, ElementDefinition definition);
    int insert_items(std::optional<int> position, std::int32_t value, int count, bool no_redraw);
    bool set_text(int item, int element, text::SharedText text, bool no_redraw);
    bool set_value(int item, int element, std::int32_t value, bool no_redraw);
    bool set_visible(int item, int element, bool visible, bool no_redraw);
    void refresh();

    // --- What the list shows ---
    CellLayout layout() const;
    ScrollBar scroll_bar() const;
    int scroll_offset() const { return m_scroll; }
    int selected_item() const { return m_selected; }
    ListHit hit_test(gfx::Point local) const;
    // The cell of `item` in control coordinates (after scrolling).
    gfx::Rect cell_rect(int item) const;

    // --- Control ---
    runtime::PropertyValue read_own_property(runtime::PropertyIndex index) const override;
    void write_own_property(runtime::PropertyIndex index,
                            const runtime::PropertyValue& value) override;
    void common_property_changed(runtime::CommonProperty property) override;
    bool is_drawn() const override { return m_element_visible; }
    void paint(gfx::Painter& painter) override;

    void mouse_pressed(const runtime::ControlMouseEvent& event) override;
    void mouse_double_clicked(const runtime::ControlMouseEvent& event) override;
    void mouse_released(const runtime::ControlMouseEvent& event) override;
    void mouse_moved(const runtime::ControlMouseEvent& event) override;
    void mouse_left() override;
    void mouse_wheel(const runtime::ControlMouseEvent& event) override;

private:
    bool list_disabled() const;
    gfx::Rect bounds() const { return {0, 0, rect().width, rect().height}; }
    gfx::Rect cells_area() const;
    void scroll_to(int offset);
    void invalidate_item(int item);
    void set_hot(ListHit hit);
    ListHit press_at(gfx::Point local);

    void paint_cell(gfx::Painter& painter, int item, const gfx::Rect& cell);
    void paint_element(gfx::Painter& painter, int item, int element, const gfx::Rect& cell);
    void paint_scroll_bar(gfx::Painter& painter);
    ControlState element_state(int item, int element) const;
    std::optional<gfx::Argb> cell_fill(int item) const;

    bool press_scroll_bar(gfx::Point local);
    void step_scroll(ScrollPart part);

    IconboxModel m_model;
    CellGeometry m_geometry{{250, 110}, 5, 5};
    std::shared_ptr<const ListSkin> m_skin;
    runtime::PropertyValue m_skin_value;
    bool m_element_visible = true;
    int m_alpha = 255;
    bool m_element_disabled = false;

    int m_scroll = 0;
    int m_selected = 0;
    ListHit m_hot;
    std::optional<ListHit> m_pressed;
    ScrollPart m_bar_pressed = ScrollPart::none;
    ScrollPart m_bar_hot = ScrollPart::none;
    // Pointer row and offset when the thumb was grabbed.
    int m_drag_start_y = 0;
    int m_drag_start_thumb = 0;
};

} // namespace kit
