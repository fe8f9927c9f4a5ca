/*
 * Tests the list's data model: element definitions are inserted at numbered positions, and each
 * item holds one entry per definition. Items and elements are both counted from 1, and
 * insert_items answers with the first new item's number, or 0 when it refuses.
 */
#include "platform/kit/iconbox_model.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// Only the starting value is set; every other field of the definition keeps its default.
ElementDefinition text_element(std::int32_t value = 0) {
    ElementDefinition definition;
    definition.value = value;
    return definition;
}

TEST(IconboxModel, ItemsAppendWithOneElementEntryPerDefinition) {
    IconboxModel model;
    model.insert_element(1, text_element());
    model.insert_element(2, text_element(-1));
    // With no position the item is appended, and its 1-based number comes back: 1 the first time,
    // 2 the second.
    EXPECT_EQ(model.insert_items(std::nullopt, 0, 1), 1);
    EXPECT_EQ(model.insert_items(std::nullopt, 0, 1), 2);
    ASSERT_EQ(model.item_count(), 2);
    ASSERT_NE(model.find(2, 2), nullptr);
    EXPECT_EQ(model.find(2, 2)->value, -1);
    EXPECT_TRUE(model.find(2, 2)->visible);
    // Item 3 and element 3 do not exist, and index 0 lies below the 1-based range, so all three
    // lookups give null.
    EXPECT_EQ(model.find(3, 1), nullptr);
    EXPECT_EQ(model.find(1, 3), nullptr);
    EXPECT_EQ(model.find(0, 1), nullptr);
}

TEST(IconboxModel, ElementInsertedLaterReachesExistingItemsAtItsPosition) {
    IconboxModel model;
    model.insert_element(1, text_element());
    model.insert_items(std::nullopt, 0, 2);
    ASSERT_TRUE(model.set_text(2, 1, "a"));
    // Inserting at position 1 pushes the old element to 2 in every existing item, so item 2's "a"
    // now sits at element 2 and the new value 7 sits at element 1.
    model.insert_element(1, text_element(7));
    EXPECT_EQ(model.element_count(), 2);
    EXPECT_EQ(model.find(2, 1)->value, 7);
    EXPECT_EQ(model.find(2, 2)->text, "a");
}

TEST(IconboxModel, ItemsInsertBeforePositionOrAppend) {
    IconboxModel model;
    model.insert_element(1, text_element());
    model.insert_items(std::nullopt, 0, 1);
    model.set_text(1, 1, "first");
    // Two items go in before item 1, so 1 comes back and the old item becomes item 3.
    EXPECT_EQ(model.insert_items(1, 0, 2), 1);
    EXPECT_EQ(model.find(3, 1)->text, "first");
    // A position past the end appends: three items plus one gives 4.
    EXPECT_EQ(model.insert_items(99, 0, 1), 4);
    EXPECT_EQ(model.insert_items(std::nullopt, 0, 0), 0);
    // A count of zero, or one reaching max_items, is refused with 0 and adds nothing, so the count
    // stays 4.
    EXPECT_EQ(model.insert_items(std::nullopt, 0, IconboxModel::max_items), 0);
    EXPECT_EQ(model.item_count(), 4);
}

TEST(IconboxModel, TextsAreCopiedUpToTheirFirstZeroByte) {
    IconboxModel model;
    model.insert_element(1, text_element());
    model.insert_items(std::nullopt, 0, 1);
    // The source holds five bytes with a zero in the middle. Changing it afterwards must not reach
    // the model.
    std::string source("ab\0cd", 5);
    model.set_text(1, 1, source);
    source[0] = 'x';
    EXPECT_EQ(model.find(1, 1)->text, "ab");
}

TEST(IconboxModel, WritesToMissingCellsFail) {
    IconboxModel model;
    // This write has neither an element nor an item to land on.
    EXPECT_FALSE(model.set_text(1, 1, "a"));
    model.insert_element(1, text_element());
    EXPECT_FALSE(model.set_value(1, 1, 3));
    model.insert_items(std::nullopt, 0, 1);
    EXPECT_TRUE(model.set_visible(1, 1, false));
    EXPECT_FALSE(model.find(1, 1)->visible);
    // Item 1 has only one element, so element 2 is missing.
    EXPECT_FALSE(model.set_visible(1, 2, false));
}

} // namespace
} // namespace kit
