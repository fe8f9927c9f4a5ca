/*
 * Checks ItemCaptions: a title and size label are joined with nothing between them, and an empty
 * part adds nothing. Calls with the same underlying bytes return one stored text. A different size
 * label produces a text of its own.
 */
#include "windows/item_captions.h"

#include <gtest/gtest.h>
#include <memory>

namespace windows {
namespace {

// Only the title and size label matter here; the other fields stay empty and the last one is 0.
catalog::VideoEntry entry(text::SharedText title, text::SharedText size_label) {
    return {std::move(title), {}, {}, std::move(size_label), 0};
}

TEST(ItemCaptions, JoinTitleAndSizeLabel) {
    ItemCaptions captions;
    EXPECT_EQ(captions.caption(entry(text::SharedText("Sea"), text::SharedText("12 MB"))),
              "Sea12 MB");
    EXPECT_EQ(captions.caption(entry(text::SharedText("Sea"), {})), "Sea");
    EXPECT_EQ(captions.caption(entry({}, text::SharedText("1 MB"))), "1 MB");
    EXPECT_EQ(captions.caption(entry({}, {})), "");
}

// Entries cut from overlapping items hold the same bytes: their items hold one joined text.
TEST(ItemCaptions, EntriesSharingTheirTextsShareOneCaption) {
    // One buffer, as an overlapping cache would hold it. The offsets pick "Long title" (0 to 9),
    // "1 MB" (11 to 14) and "2 MB" (16 onward).
    auto cache = std::make_shared<const text::Text>("Long title 1 MB 2 MB");
    std::string_view bytes = *cache;
    text::SharedText title(cache, bytes.substr(0, 10));
    text::SharedText size(cache, bytes.substr(11, 4));
    ItemCaptions captions;
    text::SharedText first = captions.caption(entry(title, size));
    text::SharedText again = captions.caption(entry(title, size));
    // The same two views give the same key, so the stored text comes back rather than a new join.
    EXPECT_EQ(again.view().data(), first.view().data());
    text::SharedText other =
        captions.caption(entry(title, text::SharedText(cache, bytes.substr(16))));
    EXPECT_EQ(other, "Long title2 MB");
    EXPECT_NE(other.view().data(), first.view().data());
    // Without a size label the title itself is shown.
    EXPECT_EQ(captions.caption(entry(title, {})).view().data(), title.view().data());
}

} // namespace
} // namespace windows
