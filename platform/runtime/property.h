#pragma once

// Property indexes. Every window and control has the common properties 0 to 7; from 8 on each
// type numbers its own (a window's are WindowProperty, a kit control's are in its kit header).
// Call sites name a property by its enum constant; PropertyIndex takes any of them.

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace runtime {

enum class CommonProperty : int {
    left = 0,
    top = 1,
    width = 2,
    height = 3,
    tag = 4,
    visible = 5,
    disabled = 6,
    mouse_pointer = 7,
};

inline constexpr int first_own_property = 8;

// A window's own properties.
enum class WindowProperty : int {
    window_title = 8,
    border_style = 9,
    background_color = 10,
    background_picture = 11,
    picture_mode = 12,
    background_music = 13,
    music_play_count = 14,
    control_box = 15,
    maximize_box = 16,
    minimize_box = 17,
    window_state = 18,
    movable = 19,
    window_icon = 20,
    enter_moves_focus = 21,
    esc_closes = 22,
    f1_opens_help = 23,
    help_file = 24,
    help_context = 25,
    show_in_taskbar = 26,
    drag_anywhere = 27,
    window_shape = 28,
    always_on_top = 29,
    keep_caption_active = 30,
    window_class_name = 31,
};

// Values of WindowProperty::window_state. Reading gives normal, minimized or maximized; writing
// centred restores the window and centres it on the primary screen.
enum class WindowStateValue : int { normal = 0, centred = 1, minimized = 2, maximized = 3 };

// Values of WindowProperty::window_shape that the runtime draws.
enum class WindowShapeValue : int { rectangle = 0, rounded = 2 };

template <typename E>
concept PropertyEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

class PropertyIndex {
public:
    template <PropertyEnum E>
    constexpr PropertyIndex(E e) : m_value(static_cast<int>(e)) {}
    static constexpr PropertyIndex from_number(int number) { return PropertyIndex(number); }

    constexpr int number() const { return m_value; }
    constexpr bool is_common() const { return m_value >= 0 && m_value < first_own_property; }
    constexpr CommonProperty as_common() const { return static_cast<CommonProperty>(m_value); }
    friend constexpr bool operator==(PropertyIndex, PropertyIndex) = default;
    friend constexpr auto operator<=>(PropertyIndex, PropertyIndex) = default;

private:
    constexpr explicit PropertyIndex(int value) : m_value(value) {}
    int m_value;
};

// Bounds that every write of a geometry property obeys.
inline constexpr int max_extent = 32627;
inline constexpr int min_position = -32627;
inline constexpr int max_position = 32627;

// The stored value of a write of `value` to the common property `property`: width and height
// within 0..32627 (a negative value becomes 0), left and top within -32627..32627, visible and
// disabled 0 or 1; other values pass unchanged.
std::int32_t bound_common_value(CommonProperty property, std::int32_t value);

} // namespace runtime
