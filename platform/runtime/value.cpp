/*
 * Reads a property value as an integer, text or boolean, falling back to the zero value.
 */
#include "platform/runtime/value.h"

namespace runtime {

std::int32_t int_of(const PropertyValue& value) {
    if (auto* i = std::get_if<std::int32_t>(&value))
        return *i;
    return 0;
}

text::Text text_of(const PropertyValue& value) {
    if (auto* t = std::get_if<text::Text>(&value))
        return *t;
    if (auto* i = std::get_if<std::int32_t>(&value))
        return std::to_string(*i);
    return {};
}

// Only a nonzero integer is true; a text such as "1" reads as false.
bool bool_of(const PropertyValue& value) {
    return int_of(value) != 0;
}

} // namespace runtime
