#pragma once

// Small templates and test-only control types for the runtime's own tests.

#include "platform/runtime/control.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/journal.h"

#include <mutex>
#include <string>
#include <vector>

namespace runtime::test {

inline constexpr WindowId first_window{1};
inline constexpr WindowId second_window{2};

using Journal = runtime::testing::Journal;

// Own properties of the test control types.
enum class SwatchProperty : int {
    color = 8,           // ARGB fill
    drawn = 9,           // 1: drawn whatever the visible flag says
    takes_keys = 10,     // 1: accepts the focus and takes every key
    timer_interval = 11, // ms; a timer starts at the first paint
};

enum class SwatchEvent : int { released = 1, ticked = 2 };

// A filled rectangle that logs its input and raises `released` with the release position.
class Swatch : public Control {
public:
    static constexpr const char* type_name = "Swatch";
    explicit Swatch(const ControlDecl& declaration) : Control(declaration) {}

    bool is_drawn() const override {
        return visible() || int_of(read_own_property(SwatchProperty::drawn)) != 0;
    }
    void write_own_property(PropertyIndex index, const PropertyValue& value) override;
    void paint(gfx::Painter& painter) override;
    void mouse_pressed(const ControlMouseEvent& event) override;
    void mouse_released(const ControlMouseEvent& event) override;
    void mouse_double_clicked(const ControlMouseEvent& event) override;
    void mouse_left() override;
    bool accepts_focus() const override { return takes_keys(); }
    bool key_pressed(const display::KeyEvent&) override { return takes_keys(); }
    void timer_fired(ControlTimerId) override;

    static Journal& journal();

private:
    bool takes_keys() const { return int_of(read_own_property(SwatchProperty::takes_keys)) != 0; }
    ControlTimerId m_timer = 0;
    int m_ticks = 0;
};

// A frame that paints the whole window and clips the other controls 2 pixels inside it.
class TestFrame : public Control {
public:
    static constexpr const char* type_name = "TestFrame";
    explicit TestFrame(const ControlDecl& declaration) : Control(declaration) {}

    bool is_window_frame() const override { return true; }
    bool is_drawn() const override { return true; }
    std::optional<gfx::Rect> child_clip_rect() const override {
        gfx::Size size = window_size();
        return gfx::Rect{2, 2, size.width - 4, size.height - 4};
    }
    void paint(gfx::Painter& painter) override;
    void mouse_pressed(const ControlMouseEvent& event) override;
};

void register_test_controls();

ControlDecl swatch(ControlId id, gfx::Rect geometry, gfx::Argb color, bool visible = true);
ControlDecl frame(ControlId id);
WindowDecl window(WindowId id, gfx::Rect geometry, bool visible,
                  std::vector<PropertySetting> properties = {});

std::string describe(gfx::Point p);

} // namespace runtime::test
