#pragma once

// Where the kit's controls get their skins: a skin property holds a built-in skin's number or
// a skin value carried by the form; anything else stands for the control type's built-in skin.

#include "platform/kit/list_skin.h"
#include "platform/kit/state_skin.h"
#include "platform/runtime/value.h"

#include <cstdint>
#include <memory>

namespace kit {

enum class BuiltinSkin : std::int32_t {
    window = 100,
    button = 101,
};

std::shared_ptr<const StateSkin> state_skin_of(const runtime::PropertyValue& value,
                                               BuiltinSkin fallback);
std::shared_ptr<const ListSkin> list_skin_of(const runtime::PropertyValue& value);

} // namespace kit
