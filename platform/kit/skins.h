#pragma once

// Where the kit's controls get their skins. A skin property holds a built-in skin's number, or
// a skin value that a form carries (made with skin_property()); anything else stands for the
// control type's built-in skin. A carried skin is decoded once, when the form makes its value;
// a list whose carried skin holds a picture that does not decode falls back to the built-in
// skin.

#include "platform/kit/kit_skin_value.h"
#include "platform/kit/list_skin.h"
#include "platform/kit/state_skin.h"
#include "platform/runtime/value.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace kit {

enum class BuiltinSkin : std::int32_t {
    window = 100,
    button = 101,
};

// The property value of a skin that a form carries.
runtime::PropertyValue skin_property(const KitSkinValue& skin);
// The property value of a set of pictures that a form carries as files (e.g. the frame's own
// button skins).
runtime::PropertyValue pictures_property(std::span<const std::span<const std::uint8_t>> files);

std::shared_ptr<const StateSkin> state_skin_of(const runtime::PropertyValue& value,
                                               BuiltinSkin fallback);
std::shared_ptr<const ListSkin> list_skin_of(const runtime::PropertyValue& value);

} // namespace kit
