/*
 * Wraps a form's KitSkinValue in a runtime structured value that decodes its PNGs once, at
 * construction. It keeps the list-background group as a StateSkin for single-state controls, and
 * keeps the background, scroll bar and arrow groups, plus four cell fills, as a ListSkin. The
 * lookups read a property value: a carried skin gives its decoded looks, a number picks a built-in
 * skin, and anything else gets the fallback. Pictures carried as files are only copied into blobs,
 * never decoded.
 */
#include "platform/kit/skins.h"

#include "platform/gfx/png_decoder.h"
#include "platform/kit/builtin_skins.h"

namespace kit {

namespace {

// A carried skin, with its decoded looks.
class CarriedSkin final : public runtime::StructuredValue {
public:
    // The state skin comes from the list-background group; decode_list decodes that same group a
    // second time, on its own.
    explicit CarriedSkin(const KitSkinValue& value)
        : m_state_skin(std::make_shared<const StateSkin>(
              decode_group(value.group(IconboxSkinGroup::list_background)))),
          m_list_skin(decode_list(value)) {}

    std::shared_ptr<const StateSkin> state_skin() const { return m_state_skin; }
    // Null when a picture of the list's groups does not decode.
    std::shared_ptr<const ListSkin> list_skin() const { return m_list_skin; }

private:
    static StateSkin decode_group(const SkinGroup& group) {
        StateSkin skin;
        skin.margins = group.margins;
        for (std::size_t state = 0; state < skin.pictures.size(); ++state) {
            const auto& png = group.slots[state].png;
            // An empty slot never reaches the decoder; a slot that fails to decode stays null and
            // is drawn with the normal picture.
            if (auto bitmap = png.empty() ? std::nullopt : gfx::decode_png(png))
                skin.pictures[state] = std::make_shared<const gfx::Bitmap>(std::move(*bitmap));
        }
        return skin;
    }

    static gfx::Argb fill(const SkinGroup& group, SkinState state) {
        // A slot without a fill gives 0.
        return group.slot(state).fill.value_or(0);
    }

    // A slot counts as a failure only when it had PNG bytes and decoding gave nothing; an empty
    // slot never fails.
    static bool decoded_whole(const SkinGroup& group, const StateSkin& skin) {
        for (std::size_t state = 0; state < skin.pictures.size(); ++state)
            if (!group.slots[state].png.empty() && !skin.pictures[state])
                return false;
        return true;
    }

    static std::shared_ptr<const ListSkin> decode_list(const KitSkinValue& value) {
        const SkinGroup& background = value.group(IconboxSkinGroup::list_background);
        const SkinGroup& item = value.group(IconboxSkinGroup::item);
        const SkinGroup& selected = value.group(IconboxSkinGroup::selected_item);
        const SkinGroup& bar = value.group(IconboxSkinGroup::scroll_bar);
        const SkinGroup& up = value.group(IconboxSkinGroup::scroll_up);
        const SkinGroup& down = value.group(IconboxSkinGroup::scroll_down);
        ListSkin skin;
        skin.background = decode_group(background);
        skin.hot_cell = fill(item, SkinState::hot);
        skin.pressed_cell = fill(item, SkinState::pressed);
        skin.selected_cell = fill(selected, SkinState::normal);
        skin.selected_hot_cell = fill(selected, SkinState::hot);
        skin.scroll_bar = decode_group(bar);
        skin.up_arrow = decode_group(up);
        skin.down_arrow = decode_group(down);
        // The item and selected groups give only fills and are not checked. One undecodable
        // picture in the checked groups drops the whole list skin, so list_skin_of returns the
        // built-in list skin instead of mixing the two.
        bool whole = decoded_whole(background, skin.background) &&
                     decoded_whole(bar, skin.scroll_bar) && decoded_whole(up, skin.up_arrow) &&
                     decoded_whole(down, skin.down_arrow);
        return whole ? std::make_shared<const ListSkin>(std::move(skin)) : nullptr;
    }

    std::shared_ptr<const StateSkin> m_state_skin;
    std::shared_ptr<const ListSkin> m_list_skin;
};

// Pictures kept as the form carries them.
struct CarriedPictures final : public runtime::StructuredValue {
    std::vector<runtime::Blob> files;
};

} // namespace

runtime::PropertyValue skin_property(const KitSkinValue& skin) {
    // All decoding happens here, once for each property value made.
    return runtime::StructuredValuePtr(std::make_shared<const CarriedSkin>(skin));
}

runtime::PropertyValue pictures_property(std::span<const std::span<const std::uint8_t>> files) {
    auto pictures = std::make_shared<CarriedPictures>();
    for (auto file : files)
        pictures->files.push_back(runtime::Blob::from({file.begin(), file.end()}));
    return runtime::StructuredValuePtr(std::move(pictures));
}

std::shared_ptr<const StateSkin> state_skin_of(const runtime::PropertyValue& value,
                                               BuiltinSkin fallback) {
    // A carried skin wins over the fallback.
    if (auto carried = runtime::structured_of<CarriedSkin>(value))
        return carried->state_skin();
    auto number = std::get_if<std::int32_t>(&value);
    BuiltinSkin wanted = fallback;
    // Only the numbers 100 and 101 are matched; 7, or a value that is not a number, keeps the
    // fallback.
    if (number && *number == std::int32_t(BuiltinSkin::window))
        wanted = BuiltinSkin::window;
    if (number && *number == std::int32_t(BuiltinSkin::button))
        wanted = BuiltinSkin::button;
    // Any choice other than window gives the button skin.
    return wanted == BuiltinSkin::window ? builtin_window_skin() : builtin_button_skin();
}

std::shared_ptr<const ListSkin> list_skin_of(const runtime::PropertyValue& value) {
    auto carried = runtime::structured_of<CarriedSkin>(value);
    // A null list skin means one of its pictures failed to decode.
    if (carried && carried->list_skin())
        return carried->list_skin();
    return builtin_list_skin();
}

} // namespace kit
