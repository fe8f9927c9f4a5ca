/*
 * Each kit command fills in its defaults from the optionals, finds the IconboxEx through
 * runtime::with_control by window and control id, and runs a single method on it inside a lambda.
 * The list's methods are called only inside these lambdas. When the control cannot be found or is
 * of another type, the empty result becomes the failure value: false, 0 or the empty text.
 */
#include "platform/kit/iconbox_ex_operations.h"

#include "platform/kit/iconbox_ex.h"
#include "platform/kit/skins.h"
#include "platform/runtime/with_control.h"

namespace kit {

namespace {

template <typename Fn>
auto on_list(ControlRef list, Fn&& fn) {
    return runtime::with_control<IconboxEx>(list.window, list.control, std::forward<Fn>(fn));
}

} // namespace

bool exui_charuyuansu_IconboxEx(ControlRef list, int position, ElementType type, int left, int top,
                                int width, int height, bool word_wrap, int alignment,
                                std::optional<gfx::Font> font,
                                std::optional<gfx::ColorRef> text_color,
                                std::optional<runtime::PropertyValue> skin,
                                std::optional<std::int32_t> value) {
    // The definition is built before the list is looked up, so none of this runs inside the
    // command's step.
    ElementDefinition definition{.type = type,
                                 .rect = {left, top, width, height},
                                 .word_wrap = word_wrap,
                                 .alignment = alignment,
                                 .font = font,
                                 .text_color = text_color,
                                 .skin = nullptr,
                                 .value = value.value_or(0)};
    // A given skin is resolved through state_skin_of with BuiltinSkin::button; without one, the
    // skin stays null and paint_element falls back to the built-in button skin.
    if (skin)
        definition.skin = state_skin_of(*skin, BuiltinSkin::button);
    return on_list(
               list,
               [&](IconboxEx& box) { return box.insert_element(position, std::move(definition)); })
        .value_or(false);
}

int exui_charuxiangmu_IconboxEx(ControlRef list, std::optional<int> position,
                                std::optional<std::int32_t> value, std::optional<bool> no_redraw,
                                std::optional<int> count) {
    // Defaults: item value 0, one item and a repaint; the 0 result for a missing list matches
    // "nothing inserted".
    return on_list(list,
                   [&](IconboxEx& box) {
                       return box.insert_items(position, value.value_or(0), count.value_or(1),
                                               no_redraw.value_or(false));
                   })
        .value_or(0);
}

bool exui_zhiwenben_IconboxEx(ControlRef list, int item, int element, std::string_view text,
                              std::optional<bool> no_redraw) {
    // The view is converted and copied into shared text before the lookup, then passed to the
    // shared overload, so both overloads store text the same way.
    return exui_zhiwenben_IconboxEx(list, item, element, text::SharedText(text::to_text(text)),
                                    no_redraw);
}

bool exui_zhiwenben_IconboxEx(ControlRef list, int item, int element, text::SharedText text,
                              std::optional<bool> no_redraw) {
    return on_list(list,
                   [&](IconboxEx& box) {
                       // The shared text is moved in, so the list and the caller share its bytes
                       // without another copy.
                       return box.set_text(item, element, std::move(text),
                                           no_redraw.value_or(false));
                   })
        .value_or(false);
}

bool exui_zhishuzhi_IconboxEx(ControlRef list, int item, int element, std::int32_t value,
                              std::optional<bool> no_redraw) {
    return on_list(list,
                   [&](IconboxEx& box) {
                       return box.set_value(item, element, value, no_redraw.value_or(false));
                   })
        .value_or(false);
}

bool exui_zhiyuansukeshi_IconboxEx(ControlRef list, int item, int element, bool visible,
                                   std::optional<bool> no_redraw) {
    return on_list(list,
                   [&](IconboxEx& box) {
                       return box.set_visible(item, element, visible, no_redraw.value_or(false));
                   })
        .value_or(false);
}

bool exui_shuaxin_IconboxEx(ControlRef list) {
    return on_list(list, [](IconboxEx& box) { box.refresh(); });
}

text::Text exui_quwenben_IconboxEx(ControlRef list, int item, int element) {
    return on_list(list,
                   [&](IconboxEx& box) {
                       // find() gives null for a missing item or element; the text is built inside
                       // the lambda, while the list is still held.
                       const ItemElement* cell = box.model().find(item, element);
                       return cell ? text::Text(cell->text.view()) : text::Text{};
                   })
        .value_or(text::Text{});
}

} // namespace kit
