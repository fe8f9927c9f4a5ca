/*
 * Registers the three kit control types with the runtime, each under its type_name, with a factory
 * that builds the control from its declaration.
 */
#include "platform/kit/kit.h"

#include "platform/kit/button_ex.h"
#include "platform/kit/iconbox_ex.h"
#include "platform/kit/window_ex.h"
#include "platform/runtime/control_registry.h"

#include <memory>

namespace kit {

namespace {

template <typename T>
void register_type() {
    runtime::register_control_type(T::type_name, [](const runtime::ControlDecl& declaration) {
        return std::make_unique<T>(declaration);
    });
}

} // namespace

void register_kit_controls() {
    register_type<WindowEx>();
    register_type<ButtonEx>();
    register_type<IconboxEx>();
}

} // namespace kit
