#pragma once

// Runs code on a control under the runtime lock: the control is found and cast, `fn` runs, the
// lock is released, and the events that `fn` raised are delivered (on the user-interface
// thread: before with_control returns; from another thread: posted to it). This is how a control
// library offers operations that any thread may call, each one atomic and without a round trip
// to the user-interface thread. `fn` runs with the lock held: a call back into the runtime's
// public operations from inside it ends the program with a message.

#include "platform/runtime/control.h"
#include "platform/runtime/ids.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace runtime {

namespace detail {
using ControlVisitor = void (*)(void* context, Control& control);
// False when the window is not loaded or has no such control.
bool visit_control(WindowId window, ControlId control, ControlVisitor visitor, void* context);
} // namespace detail

// With a `fn` that returns nothing: true when the control was found and of type T. Otherwise:
// fn's result, or nothing when the control was not found or not of type T.
template <typename T, typename Fn>
auto with_control(WindowId window, ControlId control, Fn&& fn) {
    using Result = std::invoke_result_t<Fn&, T&>;
    struct Context {
        Fn& fn;
        bool matched = false;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
    } context{fn};
    auto visitor = [](void* raw, Control& found) {
        auto& c = *static_cast<Context*>(raw);
        auto* typed = dynamic_cast<T*>(&found);
        if (!typed)
            return;
        c.matched = true;
        if constexpr (std::is_void_v<Result>)
            c.fn(*typed);
        else
            c.result = c.fn(*typed);
    };
    detail::visit_control(window, control, visitor, &context);
    if constexpr (std::is_void_v<Result>)
        return context.matched;
    else
        return context.result;
}

} // namespace runtime
