#pragma once

// A property value: nothing, a 32-bit integer (colours as their 32-bit values, booleans as
// 0 or 1), a code page 936 text, a font, a blob of bytes (a picture or a skin file as the form
// carries it), or a structured value that a control type defines for itself (e.g. the kit's
// decoded skins) behind the StructuredValue base.

#include "platform/gfx/font.h"
#include "platform/text/text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace runtime {

// Shared and immutable, so forms and controls hand pictures around without copying them.
struct Blob {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;

    static Blob from(std::vector<std::uint8_t> data) {
        return {std::make_shared<const std::vector<std::uint8_t>>(std::move(data))};
    }
    bool empty() const { return !bytes || bytes->empty(); }
    friend bool operator==(const Blob& a, const Blob& b) { return a.bytes == b.bytes; }
};

// Base of values that a control type defines; it recovers its own with dynamic_pointer_cast.
class StructuredValue {
public:
    virtual ~StructuredValue() = default;
};
using StructuredValuePtr = std::shared_ptr<const StructuredValue>;

using PropertyValue =
    std::variant<std::monostate, std::int32_t, text::Text, gfx::Font, Blob, StructuredValuePtr>;

// Conversions that read what a property holds: an integer of a text is 0, the text of an
// integer is its decimal form, anything else gives the zero value.
std::int32_t int_of(const PropertyValue& value);
text::Text text_of(const PropertyValue& value);
bool bool_of(const PropertyValue& value);

template <typename T>
std::shared_ptr<const T> structured_of(const PropertyValue& value) {
    if (auto* p = std::get_if<StructuredValuePtr>(&value))
        return std::dynamic_pointer_cast<const T>(*p);
    return nullptr;
}

} // namespace runtime
