#include "platform/kit/skins.h"

#include "platform/kit/builtin_skins.h"

namespace kit {

namespace {

std::shared_ptr<const StateSkin> builtin(BuiltinSkin number) {
    return number == BuiltinSkin::window ? builtin_window_skin() : builtin_button_skin();
}

} // namespace

std::shared_ptr<const StateSkin> state_skin_of(const runtime::PropertyValue& value,
                                               BuiltinSkin fallback) {
    if (auto* number = std::get_if<std::int32_t>(&value)) {
        if (*number == std::int32_t(BuiltinSkin::window))
            return builtin(BuiltinSkin::window);
        if (*number == std::int32_t(BuiltinSkin::button))
            return builtin(BuiltinSkin::button);
    }
    return builtin(fallback);
}

std::shared_ptr<const ListSkin> list_skin_of(const runtime::PropertyValue&) {
    return builtin_list_skin();
}

} // namespace kit
