#pragma once

// ButtonEx: a push button drawn from its skin's four state pictures, with its caption centred
// on top. It raises clicked when the left button is released over the button on which it was
// pressed.

#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/kit/state_skin.h"
#include "platform/runtime/control.h"

#include <memory>

namespace kit {

class ButtonEx final : public runtime::Control {
public:
    static constexpr const char* type_name = "ButtonEx";

    explicit ButtonEx(const runtime::ControlDecl& declaration);

    runtime::PropertyValue read_own_property(runtime::PropertyIndex index) const override;
    void write_own_property(runtime::PropertyIndex index,
                            const runtime::PropertyValue& value) override;

    bool is_drawn() const override { return m_element_visible; }
    void paint(gfx::Painter& painter) override;

    void mouse_pressed(const runtime::ControlMouseEvent& event) override;
    void mouse_double_clicked(const runtime::ControlMouseEvent& event) override;
    void mouse_released(const runtime::ControlMouseEvent& event) override;
    void mouse_moved(const runtime::ControlMouseEvent& event) override;
    void mouse_left() override;
    void common_property_changed(runtime::CommonProperty property) override;

    ControlState state() const;

private:
    bool inside(gfx::Point local) const;
    void set_hot(bool hot);

    text::Text m_caption;
    std::shared_ptr<const StateSkin> m_skin;
    runtime::PropertyValue m_skin_value;
    gfx::Font m_font;
    gfx::ColorRef m_text_color = 0;
    bool m_element_visible = true;
    int m_alpha = 255;
    bool m_element_disabled = false;
    bool m_hot = false;
    bool m_pressed = false;
};

} // namespace kit
