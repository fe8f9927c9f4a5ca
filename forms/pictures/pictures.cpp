/*
 * Finds picture files by name in the build's embedded file table and returns their bytes, or skins
 * assembled from them. Every name is built from a fixed prefix and, where needed, a state name
 * from state_names. file must find each name, or its assertion fires. Spans returned by file point
 * into the table itself. The list skin is the one place bytes are copied, into a KitSkinValue
 * built on first use and then kept.
 */
#include "forms/pictures/pictures.h"

#include "forms/pictures/embedded_files.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

namespace forms::pictures {

namespace {

// Both default_button_skin and the list skin index this array with std::size_t(state). So this
// order must match SkinState's numeric values: SkinState::hot has to convert to 1 to yield "hot".
constexpr std::array<std::string_view, 4> state_names{"normal", "hot", "pressed", "disabled"};

// This is a linear search that returns the first entry whose name matches exactly. The span it
// returns refers to the table's storage.
Bytes file(std::string_view name) {
    auto files = embedded_files();
    auto found = std::find_if(files.begin(), files.end(),
                              [&](const EmbeddedFile& file) { return file.name == name; });
    assert(found != files.end() && "every picture is made at build time");
    return found->bytes;
}

// The skin's slots hold owned byte vectors, so each embedded span is copied into one here.
std::vector<std::uint8_t> copy_of(Bytes bytes) {
    return {bytes.begin(), bytes.end()};
}

// This builds the list skin from 10 pictures: two button pictures as the list background, two
// scroll-bar pictures and six arrow pictures. The item and selected-item groups get solid fills
// instead of pictures. The selected item reuses the item's pressed fill for normal and its hot
// fill for hot.
kit::KitSkinValue make_video_list_skin() {
    using kit::IconboxSkinGroup;
    using kit::SkinState;
    kit::KitSkinValue skin;

    kit::SkinGroup& background = skin.group(IconboxSkinGroup::list_background);
    background.margins = default_button_skin_margins;
    background.slot(SkinState::normal).png = copy_of(default_button_skin(SkinState::normal));
    background.slot(SkinState::disabled).png = copy_of(default_button_skin(SkinState::disabled));

    constexpr gfx::Argb hot_fill = gfx::argb(179, 18, 184, 254);
    constexpr gfx::Argb pressed_fill = gfx::argb(230, 34, 180, 239);
    kit::SkinGroup& item = skin.group(IconboxSkinGroup::item);
    item.slot(SkinState::hot).fill = hot_fill;
    item.slot(SkinState::pressed).fill = pressed_fill;
    kit::SkinGroup& selected = skin.group(IconboxSkinGroup::selected_item);
    selected.slot(SkinState::normal).fill = pressed_fill;
    selected.slot(SkinState::hot).fill = hot_fill;

    kit::SkinGroup& bar = skin.group(IconboxSkinGroup::scroll_bar);
    bar.margins = {3, 8, 3, 8};
    bar.slot(SkinState::normal).png = copy_of(file("video_list_bar_normal.png"));
    bar.slot(SkinState::hot).png = copy_of(file("video_list_bar_hot.png"));

    // For each arrow and each of three states the name is composed, e.g. scroll_down with
    // SkinState::pressed gives "video_list_down_pressed.png". There is no disabled arrow picture.
    for (auto [group, direction] : {std::pair{IconboxSkinGroup::scroll_up, "up"},
                                    std::pair{IconboxSkinGroup::scroll_down, "down"}}) {
        for (SkinState state : {SkinState::normal, SkinState::hot, SkinState::pressed}) {
            std::string name = std::string("video_list_") + direction + "_" +
                               std::string(state_names[std::size_t(state)]) + ".png";
            skin.group(group).slot(state).png = copy_of(file(name));
        }
    }
    skin.identification = {"IconboxEx", "default", "Korvane", "", "korvane.iconbox.default.1"};
    return skin;
}

} // namespace

Bytes default_window_skin() {
    return file("default_window_skin.png");
}

Bytes default_button_skin(kit::SkinState state) {
    return file("default_button_" + std::string(state_names[std::size_t(state)]) + ".png");
}

// The function-local static is built once, on first call; later calls return the same object. The
// returned reference therefore stays valid for the program's life.
const kit::KitSkinValue& video_list_skin() {
    static const kit::KitSkinValue skin = make_video_list_skin();
    return skin;
}

// 12 pictures = 3 glyphs × 4 states, filled glyph by glyph, so index = glyph × 4 + state. For
// example, index 5 is maximise/hot, read from "control_button_maximise_hot.png".
std::array<Bytes, 12> control_button_skins() {
    std::array<Bytes, 12> skins;
    std::size_t i = 0;
    for (std::string_view glyph : {"minimise", "maximise", "close"})
        for (std::string_view state : state_names)
            skins[i++] =
                file("control_button_" + std::string(glyph) + "_" + std::string(state) + ".png");
    return skins;
}

Bytes app_icon() {
    return file("app_icon.ico");
}

Bytes progress_gif() {
    return file("progress.gif");
}

} // namespace forms::pictures
