/*
 * Implements the icon list control: list commands change m_model and repaint either the whole
 * control or just the affected cell. Geometry is never cached. CellLayout is rebuilt from
 * m_geometry, the control width and the item count on every call, and m_scroll shifts content
 * coordinates into control coordinates. Painting, hit-testing and the mouse handlers all go
 * through that same layout and the ScrollBar derived from it. The mouse handlers keep the hot,
 * pressed, selected and scroll-bar state and raise the list's events from it. Writing any of the
 * list's own properties clamps the value and then calls refresh().
 */
#include "platform/kit/iconbox_ex.h"

#include "platform/kit/bitmap_handle.h"
#include "platform/kit/builtin_skins.h"
#include "platform/kit/events.h"
#include "platform/kit/properties.h"
#include "platform/kit/skins.h"

#include <algorithm>

namespace kit {

namespace {

using runtime::PropertyValue;

// Upper limits for the clamping in write_own_property.
constexpr int max_cell_side = 4096;
constexpr int max_spacing = 1024;
// Wheel delta of one notch.
constexpr int wheel_notch = 120;

// Property numbers map one to one onto IconboxExProperty; numbers outside it reach the default
// branches and go to Control.
IconboxExProperty property_of(runtime::PropertyIndex index) {
    return static_cast<IconboxExProperty>(index.number());
}

const gfx::Font& default_element_font() {
    // Built on first use and shared by every element that has no font of its own.
    static const gfx::Font font;
    return font;
}

} // namespace

IconboxEx::IconboxEx(const runtime::ControlDecl& declaration)
    : Control(declaration), m_skin(list_skin_of({})) {}

// --- List commands ---

bool IconboxEx::insert_element(int position, ElementDefinition definition) {
    // The whole control is repainted and true returned whatever the model did with the definition,
    // since every item's cell gains the element.
    m_model.insert_element(position, std::move(definition));
    invalidate();
    return true;
}

int IconboxEx::insert_items(std::optional<int> position, std::int32_t value, int count,
                            bool no_redraw) {
    int first = m_model.insert_items(position, value, count);
    // A result of 0 means nothing was inserted, so there is nothing to repaint.
    if (first != 0 && !no_redraw)
        invalidate();
    return first;
}

bool IconboxEx::set_text(int item, int element, text::SharedText text, bool no_redraw) {
    bool done = m_model.set_text(item, element, std::move(text));
    // Only a change the model accepted repaints, and only that item's cell.
    if (done && !no_redraw)
        invalidate_item(item);
    return done;
}

bool IconboxEx::set_value(int item, int element, std::int32_t value, bool no_redraw) {
    bool done = m_model.set_value(item, element, value);
    if (done && !no_redraw)
        invalidate_item(item);
    return done;
}

bool IconboxEx::set_visible(int item, int element, bool visible, bool no_redraw) {
    bool done = m_model.set_visible(item, element, visible);
    if (done && !no_redraw)
        invalidate_item(item);
    return done;
}

void IconboxEx::refresh() {
    // Re-clamping first keeps the offset valid when the content height has shrunk. scroll_to() may
    // already have invalidated, and the full invalidate covers the case where the offset stayed
    // put but the layout changed.
    scroll_to(m_scroll);
    invalidate();
}

// --- Geometry ---

gfx::Rect IconboxEx::cells_area() const {
    // Cells and the scroll bar share the whole control; hit_test gives the bar's parts priority.
    return bounds();
}

CellLayout IconboxEx::layout() const {
    // Rebuilt on each call, so a new cell size, width or item count takes effect at once.
    return CellLayout(m_geometry, cells_area().width, m_model.item_count());
}

ScrollBar IconboxEx::scroll_bar() const {
    return ScrollBar(cells_area(), layout().content_height(), m_scroll);
}

gfx::Rect IconboxEx::cell_rect(int item) const {
    // Layout rects are in content coordinates: a cell at y 230 with the view scrolled by 200 is
    // drawn at y 30.
    return layout().cell_rect(item).translated(0, -m_scroll);
}

ListHit IconboxEx::hit_test(gfx::Point local) const {
    // Points outside the control or over any scroll bar part hit nothing.
    if (!bounds().contains(local) || scroll_bar().part_at(local) != ScrollPart::none)
        return {};
    CellLayout cells = layout();
    auto item = cells.item_at({local.x, local.y + m_scroll});
    if (!item)
        return {};
    gfx::Rect cell = cells.cell_rect(*item);
    // Element rects are relative to their cell's top-left corner.
    gfx::Point in_cell{local.x - cell.x, local.y + m_scroll - cell.y};
    // Elements are drawn from 1 upwards, so scanning downwards returns the topmost visible element
    // under the point.
    for (int element = m_model.element_count(); element >= 1; --element) {
        const ItemElement* data = m_model.find(*item, element);
        if (data->visible && m_model.element(element).rect.contains(in_cell))
            return {*item, element};
    }
    // Inside a cell but over no visible element: the item with element 0.
    return {*item, 0};
}

void IconboxEx::scroll_to(int offset) {
    // Nothing is repainted when the clamped offset equals the current one.
    int clamped = std::clamp(offset, 0, scroll_bar().max_offset());
    if (clamped == m_scroll)
        return;
    m_scroll = clamped;
    invalidate();
}

void IconboxEx::invalidate_item(int item) {
    gfx::Rect cell = cell_rect(item).intersected(bounds());
    // A cell wholly scrolled out of view clips to an empty rect and causes no repaint.
    if (!cell.is_empty())
        invalidate(cell);
}

// --- Properties ---

PropertyValue IconboxEx::read_own_property(runtime::PropertyIndex index) const {
    switch (property_of(index)) {
    case IconboxExProperty::item_width:
        return std::int32_t(m_geometry.cell.width);
    case IconboxExProperty::item_height:
        return std::int32_t(m_geometry.cell.height);
    case IconboxExProperty::item_spacing_x:
        return std::int32_t(m_geometry.spacing_x);
    case IconboxExProperty::item_spacing_y:
        return std::int32_t(m_geometry.spacing_y);
    case IconboxExProperty::skin:
        return m_skin_value;
    case IconboxExProperty::element_visible:
        return std::int32_t(m_element_visible);
    case IconboxExProperty::alpha:
        return std::int32_t(m_alpha);
    case IconboxExProperty::element_disabled:
        return std::int32_t(m_element_disabled);
    default:
        return Control::read_own_property(index);
    }
}

void IconboxEx::write_own_property(runtime::PropertyIndex index, const PropertyValue& value) {
    // Both conversions are made up front; each case uses only the one it needs.
    auto as_int = runtime::int_of(value);
    auto as_bool = runtime::bool_of(value);
    switch (property_of(index)) {
    case IconboxExProperty::item_width:
        // A cell is never zero-sized: 0 becomes 1 and 5000 becomes 4096.
        m_geometry.cell.width = std::clamp(as_int, 1, max_cell_side);
        break;
    case IconboxExProperty::item_height:
        m_geometry.cell.height = std::clamp(as_int, 1, max_cell_side);
        break;
    case IconboxExProperty::item_spacing_x:
        m_geometry.spacing_x = std::clamp(as_int, 0, max_spacing);
        break;
    case IconboxExProperty::item_spacing_y:
        m_geometry.spacing_y = std::clamp(as_int, 0, max_spacing);
        break;
    case IconboxExProperty::skin:
        // The raw value is kept so reading the property returns what was written, while m_skin
        // holds the resolved skin.
        m_skin_value = value;
        m_skin = list_skin_of(value);
        break;
    case IconboxExProperty::element_visible:
        m_element_visible = as_bool;
        break;
    case IconboxExProperty::alpha:
        // Kept in 0 to 255 so the cast to uint8_t in paint() loses nothing.
        m_alpha = std::clamp(as_int, 0, 255);
        break;
    case IconboxExProperty::element_disabled:
        m_element_disabled = as_bool;
        break;
    default:
        // Properties handled by Control return here without a refresh.
        Control::write_own_property(index, value);
        return;
    }
    // A new cell size or spacing changes the content height, so the offset is re-clamped as well
    // as repainted.
    refresh();
}

void IconboxEx::common_property_changed(runtime::CommonProperty property) {
    // A resize changes the largest scroll offset.
    if (property == runtime::CommonProperty::width || property == runtime::CommonProperty::height)
        scroll_to(m_scroll);
}

// --- Painting ---

bool IconboxEx::list_disabled() const {
    return m_element_disabled || disabled();
}

void IconboxEx::paint(gfx::Painter& painter) {
    auto opacity = std::uint8_t(m_alpha);
    // Only the background takes the alpha; cells, elements and the scroll bar are drawn without
    // it.
    draw_state_skin(painter, m_skin->background,
                    list_disabled() ? ControlState::disabled : ControlState::normal, bounds(),
                    opacity);
    gfx::Rect clip = painter.clip_rect().intersected(bounds());
    // Only the rows that meet the clip are visited, in content coordinates. Each cell is still
    // tested because a row can reach outside the clip sideways.
    auto [first, last] = layout().items_between(clip.y + m_scroll, clip.bottom() + m_scroll);
    for (int item = first; item <= last; ++item) {
        gfx::Rect cell = cell_rect(item);
        if (!cell.intersected(clip).is_empty())
            paint_cell(painter, item, cell);
    }
    paint_scroll_bar(painter);
}

// Priority: pressed, while the pointer is still over the pressed item; then selected, in its hot
// variant when hot; then hot. Pressing item 3 selects it, so dragging the pointer to item 4 leaves
// item 3 drawn as selected.
std::optional<gfx::Argb> IconboxEx::cell_fill(int item) const {
    bool hot = m_hot.item == item;
    if (m_pressed && m_pressed->item == item && hot)
        return m_skin->pressed_cell;
    if (m_selected == item)
        return hot ? m_skin->selected_hot_cell : m_skin->selected_cell;
    if (hot)
        return m_skin->hot_cell;
    return std::nullopt;
}

void IconboxEx::paint_cell(gfx::Painter& painter, int item, const gfx::Rect& cell) {
    // The saver restores the clip on return, so every element is clipped to its own cell.
    gfx::PainterStateSaver saver(painter);
    painter.add_clip_rect(cell);
    if (auto fill = cell_fill(item))
        painter.fill_rect(cell, *fill);
    for (int element = 1; element <= m_model.element_count(); ++element) {
        if (m_model.find(item, element)->visible)
            paint_element(painter, item, element, cell);
    }
}

ControlState IconboxEx::element_state(int item, int element) const {
    if (list_disabled())
        return ControlState::disabled;
    ListHit here{item, element};
    // Both the item and the element must match for hot; pressed also needs the press on that same
    // item and element.
    if (m_hot != here)
        return ControlState::normal;
    return m_pressed == here ? ControlState::pressed : ControlState::hot;
}

void IconboxEx::paint_element(gfx::Painter& painter, int item, int element, const gfx::Rect& cell) {
    const ElementDefinition& definition = m_model.element(element);
    const ItemElement& data = *m_model.find(item, element);
    gfx::Rect area = definition.rect.translated(cell.x, cell.y);
    // An element with no skin of its own uses the built-in button skin.
    const StateSkin& skin = definition.skin ? *definition.skin : *builtin_button_skin();
    ControlState state = element_state(item, element);

    if (definition.type == ElementType::framed_picture) {
        draw_state_skin(painter, skin, state, area);
        if (const gfx::Bitmap* bitmap = BitmapHandle::from_value(data.value).resolve())
            painter.draw_bitmap(*bitmap, area.shrunk(2));
        return;
    }
    // Buttons draw their skin under the text; other non-picture elements draw only the text.
    if (definition.type == ElementType::button)
        draw_state_skin(painter, skin, state, area);
    const gfx::Font& font = definition.font ? *definition.font : default_element_font();
    painter.draw_text(area, data.text, font,
                      gfx::argb_from_colorref(definition.text_color.value_or(0)),
                      {definition.alignment, definition.word_wrap});
}

void IconboxEx::paint_scroll_bar(gfx::Painter& painter) {
    ScrollBar bar = scroll_bar();
    // Nothing is drawn while the content fits in the control.
    if (!bar.needed())
        return;
    auto arrow_state = [&](ScrollPart part) {
        // A held arrow shows pressed even when the pointer has moved off it.
        if (m_bar_pressed == part)
            return ControlState::pressed;
        return m_bar_hot == part ? ControlState::hot : ControlState::normal;
    };
    draw_state_skin(painter, m_skin->scroll_bar, ControlState::normal, bar.track());
    // The thumb is always drawn with the scroll bar skin's hot state, over the track's normal one.
    draw_state_skin(painter, m_skin->scroll_bar, ControlState::hot, bar.thumb());
    draw_state_skin(painter, m_skin->up_arrow, arrow_state(ScrollPart::up_arrow), bar.up_arrow());
    draw_state_skin(painter, m_skin->down_arrow, arrow_state(ScrollPart::down_arrow),
                    bar.down_arrow());
}

// --- Mouse ---

void IconboxEx::set_hot(ListHit hit) {
    if (hit == m_hot)
        return;
    ListHit old = m_hot;
    m_hot = hit;
    invalidate_item(old.item);
    invalidate_item(hit.item);
    raise_event(IconboxExEvent::hot_item_changed, {hit.item, hit.element});
}

ListHit IconboxEx::press_at(gfx::Point local) {
    ListHit hit = hit_test(local);
    set_hot(hit);
    // A press on empty space is still recorded, with item 0, but leaves the selection as it was.
    m_pressed = hit;
    if (hit.item == 0)
        return hit;
    int old = m_selected;
    m_selected = hit.item;
    invalidate_item(old);
    invalidate_item(hit.item);
    return hit;
}

bool IconboxEx::press_scroll_bar(gfx::Point local) {
    ScrollBar bar = scroll_bar();
    ScrollPart part = bar.part_at(local);
    if (part == ScrollPart::none)
        return false;
    m_bar_pressed = part;
    if (part == ScrollPart::thumb) {
        m_drag_start_y = local.y;
        // The thumb's offset from the track's top, which mouse_moved adds the pointer's travel to.
        m_drag_start_thumb = bar.thumb().y - bar.track().y;
    }
    // Arrows move one row and the track one page; the thumb moves only by dragging.
    step_scroll(part);
    invalidate(bar.rect());
    return true;
}

void IconboxEx::step_scroll(ScrollPart part) {
    int row = layout().pitch_y();
    // A page is the height less one row, but never less than one row: 400 high with a 115 row
    // pitch gives 285, and 100 high gives 115.
    int page = std::max(cells_area().height - row, row);
    switch (part) {
    case ScrollPart::up_arrow:
        scroll_to(m_scroll - row);
        break;
    case ScrollPart::down_arrow:
        scroll_to(m_scroll + row);
        break;
    case ScrollPart::track_above:
        scroll_to(m_scroll - page);
        break;
    case ScrollPart::track_below:
        scroll_to(m_scroll + page);
        break;
    case ScrollPart::thumb:
    case ScrollPart::none:
        break;
    }
}

void IconboxEx::mouse_pressed(const runtime::ControlMouseEvent& event) {
    if (event.button != display::MouseButton::left || list_disabled())
        return;
    // The scroll bar has the first claim on a press.
    if (!press_scroll_bar(event.position))
        press_at(event.position);
}

void IconboxEx::mouse_double_clicked(const runtime::ControlMouseEvent& event) {
    if (event.button != display::MouseButton::left || list_disabled())
        return;
    if (press_scroll_bar(event.position))
        return;
    // The first press already went through mouse_pressed; this second one selects again and raises
    // the double-click event.
    ListHit hit = press_at(event.position);
    if (hit.item != 0)
        raise_event(IconboxExEvent::item_double_clicked, {hit.item, hit.element});
}

void IconboxEx::mouse_released(const runtime::ControlMouseEvent& event) {
    if (event.button != display::MouseButton::left)
        return;
    if (m_bar_pressed != ScrollPart::none) {
        // Ending a bar press raises no item event.
        m_bar_pressed = ScrollPart::none;
        invalidate(scroll_bar().rect());
        return;
    }
    // There is no item press to end, for example when the press came while the list was disabled.
    if (!m_pressed)
        return;
    int pressed_item = m_pressed->item;
    m_pressed.reset();
    invalidate_item(pressed_item);
    // The event names whatever is under the pointer at release, which may not be the pressed item.
    ListHit hit = hit_test(event.position);
    set_hot(hit);
    if (hit.item != 0)
        raise_event(IconboxExEvent::item_released, {hit.item, hit.element});
}

void IconboxEx::mouse_moved(const runtime::ControlMouseEvent& event) {
    ScrollBar bar = scroll_bar();
    if (m_bar_pressed == ScrollPart::thumb) {
        // New thumb position is its start offset plus the pointer's travel: grabbed at y 50 with
        // the thumb at 20, the pointer at 80 puts the thumb at 50. Hot tracking pauses during the
        // drag.
        scroll_to(bar.offset_for_thumb(m_drag_start_thumb + event.position.y - m_drag_start_y));
        return;
    }
    ScrollPart bar_hot = bar.part_at(event.position);
    if (bar_hot != m_bar_hot) {
        m_bar_hot = bar_hot;
        invalidate(bar.rect());
    }
    // While an arrow or the track is held, the hot item stays as it was.
    if (m_bar_pressed == ScrollPart::none)
        set_hot(hit_test(event.position));
}

void IconboxEx::mouse_left() {
    if (m_bar_hot != ScrollPart::none) {
        m_bar_hot = ScrollPart::none;
        invalidate(scroll_bar().rect());
    }
    // Leaving the control raises hot_item_changed with item 0 and element 0 if an item was hot.
    set_hot({});
}

void IconboxEx::mouse_wheel(const runtime::ControlMouseEvent& event) {
    // One row per notch; a smooth wheel's part-notches scroll their share.
    scroll_to(m_scroll - event.wheel_delta * layout().pitch_y() / wheel_notch);
    set_hot(hit_test(event.position));
}

} // namespace kit
