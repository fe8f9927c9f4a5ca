/*
 * Turns desktop key symbols and scroll amounts into the runtime's keys and wheel deltas. A key
 * symbol is first looked up in the table of named keys, where keypad and left-tab variants share a
 * key with their main counterparts. Failing that, it is checked against ranges for letters of
 * either case, digits and F1 to F12. Anything else yields nothing. WheelAccumulator scales notches
 * into units and carries the fraction between calls.
 */
#include "platform/display/gtk/input_translation.h"

#include <cmath>
#include <cstdint>
#include <gdk/gdkkeysyms.h>

namespace display {

namespace {

constexpr int wheel_delta_per_notch = 120;

struct KeyName {
    unsigned keysym;
    Key key;
};

// Searched in order before the ranges, so a symbol listed here never falls through to them.
constexpr KeyName named_keys[] = {
    {GDK_KEY_BackSpace, Key::backspace},
    {GDK_KEY_Tab, Key::tab},
    {GDK_KEY_ISO_Left_Tab, Key::tab},
    {GDK_KEY_Return, Key::enter},
    {GDK_KEY_KP_Enter, Key::enter},
    {GDK_KEY_Escape, Key::escape},
    {GDK_KEY_space, Key::space},
    {GDK_KEY_Page_Up, Key::page_up},
    {GDK_KEY_KP_Page_Up, Key::page_up},
    {GDK_KEY_Page_Down, Key::page_down},
    {GDK_KEY_KP_Page_Down, Key::page_down},
    {GDK_KEY_End, Key::end},
    {GDK_KEY_KP_End, Key::end},
    {GDK_KEY_Home, Key::home},
    {GDK_KEY_KP_Home, Key::home},
    {GDK_KEY_Left, Key::left},
    {GDK_KEY_KP_Left, Key::left},
    {GDK_KEY_Up, Key::up},
    {GDK_KEY_KP_Up, Key::up},
    {GDK_KEY_Right, Key::right},
    {GDK_KEY_KP_Right, Key::right},
    {GDK_KEY_Down, Key::down},
    {GDK_KEY_KP_Down, Key::down},
    {GDK_KEY_Delete, Key::delete_key},
    {GDK_KEY_KP_Delete, Key::delete_key},
};

} // namespace

std::optional<Key> key_from_keysym(unsigned keysym) {
    for (const KeyName& name : named_keys) {
        if (name.keysym == keysym)
            return name.key;
    }
    // Both cases give the upper-case code: the symbol for 'c' gives 'A' + 2, that is 'C'.
    if (keysym >= GDK_KEY_a && keysym <= GDK_KEY_z)
        return Key(std::uint32_t('A' + (keysym - GDK_KEY_a)));
    if (keysym >= GDK_KEY_A && keysym <= GDK_KEY_Z)
        return Key(std::uint32_t('A' + (keysym - GDK_KEY_A)));
    if (keysym >= GDK_KEY_0 && keysym <= GDK_KEY_9)
        return Key(std::uint32_t('0' + (keysym - GDK_KEY_0)));
    // Function keys count on from Key::f1, so F12 gives the key 11 past f1.
    if (keysym >= GDK_KEY_F1 && keysym <= GDK_KEY_F12)
        return Key(std::uint32_t(Key::f1) + (keysym - GDK_KEY_F1));
    return std::nullopt;
}

int WheelAccumulator::add(double notches_down) {
    // Subtracting flips the sign: a notch toward the user becomes -120.
    m_pending -= notches_down * wheel_delta_per_notch;
    // Truncation toward zero leaves a remainder of the same sign and under one unit. For example
    // -30.96 reports -30 and keeps -0.96.
    double whole = std::trunc(m_pending);
    m_pending -= whole;
    return int(whole);
}

} // namespace display
