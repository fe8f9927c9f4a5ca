/*
 * Test-only control types and declaration builders for the runtime's own tests. Swatch paints a
 * filled rectangle, writes its mouse input into one process-wide journal, and raises an event on
 * each release and each timer tick. TestFrame fills the whole window and writes its presses into
 * the same journal. register_test_controls gives the registry a factory for each type name, so
 * declarations naming Swatch or TestFrame can be built into controls. swatch, frame and window
 * build declarations with the defaults the tests expect.
 */
#include "platform/runtime/tests/test_forms.h"

#include "platform/runtime/control_registry.h"

#include <memory>

namespace runtime::test {

// Formats a point as "x,y", so {3, 4} gives "3,4"; journal entries and expected strings share this
// form.
std::string describe(gfx::Point p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

Journal& Swatch::journal() {
    // A function-local static, so every Swatch and TestFrame, in every test of the process, adds
    // to this one journal.
    static Journal instance;
    return instance;
}

// As the real controls do: a write that can change the picture repaints, whether or not a paint
// is already on its way (it may have been drawn before the write).
void Swatch::write_own_property(PropertyIndex index, const PropertyValue& value) {
    // The base class stores the value first, so the repaint asked for next already reads the new
    // colour.
    Control::write_own_property(index, value);
    invalidate();
}

void Swatch::paint(gfx::Painter& painter) {
    // Fills in the control's own coordinates: it starts at 0,0 and uses the control's size, not
    // its place in the window.
    painter.fill_rect({0, 0, rect().width, rect().height},
                      gfx::Argb(int_of(read_own_property(SwatchProperty::color))));
    int interval = int_of(read_own_property(SwatchProperty::timer_interval));
    // The timer starts once, at the first paint with a positive interval. After that m_timer is
    // non-zero, so later paints and later interval writes start no second timer.
    if (interval > 0 && !m_timer)
        m_timer = start_timer(std::chrono::milliseconds(interval));
}

void Swatch::mouse_pressed(const ControlMouseEvent& event) {
    journal().add(name() + " press " + describe(event.position));
}

void Swatch::mouse_released(const ControlMouseEvent& event) {
    journal().add(name() + " release " + describe(event.position));
    // The release position goes out as two event arguments, x then y.
    raise_event(SwatchEvent::released, {event.position.x, event.position.y});
}

void Swatch::mouse_double_clicked(const ControlMouseEvent& event) {
    journal().add(name() + " double " + describe(event.position));
}

void Swatch::mouse_left() {
    journal().add(name() + " left");
}

void Swatch::timer_fired(ControlTimerId) {
    // The count is raised before the event, so the first tick reports 1.
    ++m_ticks;
    raise_event(SwatchEvent::ticked, {m_ticks});
}

void TestFrame::paint(gfx::Painter& painter) {
    gfx::Size size = window_size();
    // Covers the whole window size in one fixed colour, whatever the frame's own declared
    // geometry.
    painter.fill_rect({0, 0, size.width, size.height}, 0xFF0000FF);
}

void TestFrame::mouse_pressed(const ControlMouseEvent& event) {
    Swatch::journal().add("frame press " + describe(event.position));
}

void register_test_controls() {
    // The registry calls these factories with each declaration of the matching type name.
    register_control_type(Swatch::type_name,
                          [](const ControlDecl& d) { return std::make_unique<Swatch>(d); });
    register_control_type(TestFrame::type_name,
                          [](const ControlDecl& d) { return std::make_unique<TestFrame>(d); });
}

// GCC 12 at -O3 takes the text alternative of a copied setting for uninitialised even when it
// holds a number.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
ControlDecl swatch(ControlId id, gfx::Rect geometry, gfx::Argb color, bool visible) {
    ControlDecl d;
    d.type = Swatch::type_name;
    // The name comes from the id, so id 5 gives "swatch5", the prefix of that swatch's journal
    // entries.
    d.name = "swatch" + std::to_string(int(id));
    d.id = id;
    d.geometry = geometry;
    d.visible = visible;
    // Colour is the only own property set, stored as a signed 32-bit number; paint turns it back
    // into gfx::Argb.
    d.properties = {{SwatchProperty::color, std::int32_t(color)}};
    return d;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

ControlDecl frame(ControlId id) {
    ControlDecl d;
    d.type = TestFrame::type_name;
    d.name = "frame";
    d.id = id;
    // The 48x48 hidden geometry does not limit painting: is_drawn is always true and paint uses
    // the window size.
    d.geometry = {0, 0, 48, 48};
    d.visible = false;
    return d;
}

WindowDecl window(WindowId id, gfx::Rect geometry, bool visible,
                  std::vector<PropertySetting> properties) {
    WindowDecl d;
    d.id = id;
    d.geometry = geometry;
    d.visible = visible;
    // The defaults come first and the caller's settings are appended after them. The centring test
    // passes window_state centred here and relies on that later entry taking effect.
    d.properties = {{WindowProperty::border_style, 0},
                    {WindowProperty::window_state, int(WindowStateValue::normal)}};
    for (auto& p : properties)
        d.properties.push_back(std::move(p));
    return d;
}

} // namespace runtime::test
