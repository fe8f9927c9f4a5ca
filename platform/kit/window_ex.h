#pragma once

// WindowEx: the skinned frame that dresses a borderless window. It paints the whole window
// (skin, frame lines, title-bar icon and title) under the other controls, clips them to its
// inner margin, and turns a left press on the bare frame into the window manager's sizing
// (within 3 pixels of an edge) or move (in the title bar).

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/font.h"
#include "platform/kit/state_skin.h"
#include "platform/runtime/control.h"

#include <memory>
#include <optional>

namespace kit {

// What a point of the window is for the frame's mouse handling.
enum class FrameZone {
    client,
    title_bar,
    edge, // see FrameHit::edge
};

struct FrameHit {
    FrameZone zone = FrameZone::client;
    display::ResizeEdge edge = display::ResizeEdge::left;
};

class WindowEx final : public runtime::Control {
public:
    static constexpr const char* type_name = "WindowEx";
    static constexpr int title_bar_height = 30;
    static constexpr int inner_margin = 2;
    static constexpr int sizing_band = 3;

    explicit WindowEx(const runtime::ControlDecl& declaration);

    runtime::PropertyValue read_own_property(runtime::PropertyIndex index) const override;
    void write_own_property(runtime::PropertyIndex index,
                            const runtime::PropertyValue& value) override;

    bool is_drawn() const override { return m_frame_visible; }
    bool is_window_frame() const override { return true; }
    std::optional<gfx::Rect> child_clip_rect() const override;
    void paint(gfx::Painter& painter) override;

    void mouse_pressed(const runtime::ControlMouseEvent& event) override;
    void mouse_moved(const runtime::ControlMouseEvent& event) override;
    void mouse_left() override;
    void window_resized(gfx::Size) override { invalidate_window(); }

    FrameHit hit_test(gfx::Point window_point) const;

private:
    void paint_title(gfx::Painter& painter, int width);

    std::shared_ptr<const StateSkin> m_skin;
    runtime::PropertyValue m_skin_value;
    gfx::Argb m_outer_color = gfx::argb(150, 128, 128, 128);
    gfx::Argb m_inner_color = gfx::argb(140, 255, 255, 255);
    bool m_show_icon = true;
    bool m_show_title = true;
    bool m_resizable = true;
    int m_drag_mode = 1;
    bool m_units_over_title = false;
    gfx::Font m_title_font;
    gfx::ColorRef m_title_color = 0;
    bool m_frame_visible = true;
    runtime::PropertyValue m_icon_value;
    std::optional<gfx::Bitmap> m_icon;
    text::Text m_title;
};

} // namespace kit
