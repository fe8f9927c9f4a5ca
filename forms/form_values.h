#pragma once

// Small helpers that keep the form declarations readable.

#include "platform/runtime/declaration.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace forms {

inline runtime::PropertySetting setting(runtime::PropertyIndex index, std::int32_t value) {
    return {index, value};
}
inline runtime::PropertySetting setting(runtime::PropertyIndex index, std::uint32_t value) {
    return {index, static_cast<std::int32_t>(value)};
}
inline runtime::PropertySetting setting(runtime::PropertyIndex index, bool value) {
    return {index, std::int32_t(value ? 1 : 0)};
}
inline runtime::PropertySetting setting(runtime::PropertyIndex index, std::string_view text) {
    return {index, text::Text(text)};
}
// Without it a string literal would pick the bool overload.
inline runtime::PropertySetting setting(runtime::PropertyIndex index, const char* text) {
    return {index, text::Text(text)};
}
// A named value of a property (runtime::WindowStateValue, ...).
template <typename Value>
requires std::is_enum_v<Value>
inline runtime::PropertySetting setting(runtime::PropertyIndex index, Value value) {
    return {index, static_cast<std::int32_t>(value)};
}
inline runtime::PropertySetting setting(runtime::PropertyIndex index,
                                        runtime::PropertyValue value) {
    return {index, std::move(value)};
}

// A control that lies directly on its window, enabled, with an empty tag.
inline runtime::ControlDecl control(std::string type, std::string_view name, runtime::ControlId id,
                                    gfx::Rect geometry, bool visible,
                                    std::vector<runtime::PropertySetting> properties) {
    runtime::ControlDecl declaration;
    declaration.type = std::move(type);
    declaration.name = text::Text(name);
    declaration.id = id;
    declaration.geometry = geometry;
    declaration.visible = visible;
    declaration.properties = std::move(properties);
    return declaration;
}

// Picture bytes as a property value.
inline runtime::PropertyValue picture(std::span<const std::uint8_t> bytes) {
    return runtime::Blob::from({bytes.begin(), bytes.end()});
}

// Binds `handler` to `event` unless it is empty.
inline void bind_event(std::vector<runtime::EventBinding>& bindings, runtime::EventNumber event,
                       const runtime::EventHandler& handler) {
    if (handler)
        bindings.push_back({event, handler});
}

// COLORREF of a colour (red in the low byte).
constexpr std::uint32_t rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

} // namespace forms
