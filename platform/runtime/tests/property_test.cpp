/*
 * Tests the runtime's property plumbing with no window or display: clamping of written geometry
 * values, the numbering of property indexes, conversions out of PropertyValue, and how
 * EventHandler fits handlers of different shapes to an argument array.
 */
#include "platform/runtime/control.h"
#include "platform/runtime/control_registry.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/with_control.h"

#include <gtest/gtest.h>

namespace runtime {
namespace {

// The table shows the bounds: width and height are clamped to 0 to 32627, left and top to -32627
// to 32627, a non-zero visible becomes 1, and tag is stored unchanged.
TEST(PropertyBounds, GeometryWritesAreBounded) {
    struct Case {
        CommonProperty property;
        std::int32_t written;
        std::int32_t stored;
    };
    const Case cases[] = {
        {CommonProperty::width, -1, 0},         {CommonProperty::width, 32627, 32627},
        {CommonProperty::width, 32628, 32627},  {CommonProperty::height, -40000, 0},
        {CommonProperty::height, 99999, 32627}, {CommonProperty::left, -32628, -32627},
        {CommonProperty::left, -32627, -32627}, {CommonProperty::top, 40000, 32627},
        {CommonProperty::top, -5, -5},          {CommonProperty::visible, 7, 1},
        {CommonProperty::tag, -7, -7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bound_common_value(c.property, c.written), c.stored)
            << int(c.property) << " " << c.written;
}

// The numbers are checked exactly, so renumbering either enum breaks this test.
TEST(PropertyIndex, NamesEveryKindOfIndex) {
    EXPECT_EQ(PropertyIndex(CommonProperty::mouse_pointer).number(), 7);
    EXPECT_TRUE(PropertyIndex(CommonProperty::left).is_common());
    EXPECT_EQ(PropertyIndex(WindowProperty::window_state).number(), 18);
    EXPECT_FALSE(PropertyIndex(WindowProperty::window_title).is_common());
}

TEST(PropertyValue, ConversionsReadWhatIsHeld) {
    EXPECT_EQ(int_of(PropertyValue{42}), 42);
    // Text is not parsed: "42" held as text reads as 0 through int_of.
    EXPECT_EQ(int_of(PropertyValue{text::Text("42")}), 0);
    EXPECT_EQ(text_of(PropertyValue{-3}), "-3");
    EXPECT_EQ(text_of(PropertyValue{}), "");
    EXPECT_TRUE(bool_of(PropertyValue{1}));
}

// The handler taking no parameters ignores the argument array. The two-parameter handler, given
// one argument, gets 5 and then 0 for the missing one.
TEST(EventHandler, AdaptsEveryHandlerShape) {
    int calls = 0;
    int seen[2] = {};
    EventHandler none([&] { ++calls; });
    EventHandler two([&](int a, int b) { seen[0] = a, seen[1] = b; });
    const int args[] = {5};
    none(args);
    two(args);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen[0], 5);
    EXPECT_EQ(seen[1], 0);
}

} // namespace
} // namespace runtime
