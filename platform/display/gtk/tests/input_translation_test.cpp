/*
 * Checks that key symbols become the right virtual keys or nothing, and that wheel input scales to
 * 120 per notch with the sign flipped. It also checks that fractional notches carry over between
 * calls until they make whole units.
 */
#include "platform/display/gtk/input_translation.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace display {
namespace {

// Key symbols as the X protocol numbers them.
TEST(InputTranslation, KeySymbolsBecomeVirtualKeys) {
    struct Case {
        unsigned keysym;
        std::optional<Key> key;
    };
    // Keypad and left-tab variants appear beside their main keys. The last three cases have no
    // runtime key and must give nothing.
    const Case cases[] = {
        {0xff1b, Key::escape},
        {0xff0d, Key::enter},
        {0xff8d, Key::enter},
        {0xff09, Key::tab},
        {0xfe20, Key::tab},
        {0xff08, Key::backspace},
        {0x0020, Key::space},
        {0xff51, Key::left},
        {0xff54, Key::down},
        {0xff55, Key::page_up},
        {0xff56, Key::page_down},
        {0xff50, Key::home},
        {0xff57, Key::end},
        {0xffff, Key::delete_key},
        {0xffbe, Key::f1},
        {0xffc9, Key(0x7B)},
        {'a', Key('A')},
        {'Z', Key('Z')},
        {'0', Key('0')},
        {'9', Key('9')},
        {0xffe3, std::nullopt},
        {0x00e9, std::nullopt},
        {0x1008ff13, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_from_keysym(c.keysym), c.key) << std::hex << c.keysym;
}

TEST(InputTranslation, WheelNotchesAre120AwayFromTheUser) {
    WheelAccumulator wheel;
    // Minus one notch is one notch away from the user, so it reports +120. Two notches toward the
    // user then report -240 exactly, with nothing left over.
    EXPECT_EQ(wheel.add(-1), 120);
    EXPECT_EQ(wheel.add(2), -240);
}

TEST(InputTranslation, SmoothScrollingAddsUpToWholeUnits) {
    WheelAccumulator wheel;
    // 0.004 of a notch is 0.48 of a unit, so nothing is due.
    EXPECT_EQ(wheel.add(0.004), 0);
    EXPECT_EQ(wheel.add(0.004), 0); // 0.96 of a unit so far
    // -0.96 - 30 = -30.96, which reports -30 and keeps -0.96.
    EXPECT_EQ(wheel.add(0.25), -30);
    // -0.96 + 60 = 59.04, which reports 59.
    EXPECT_EQ(wheel.add(-0.5), 59); // what was left over of a unit still counts
}

} // namespace
} // namespace display
