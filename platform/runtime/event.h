#pragma once

// Events and their bindings. A form binds an event number of a window or control to a handler;
// the runtime calls the handler on the user-interface thread, one at a time, without holding its
// lock, with the event's integer arguments (a handler that takes fewer ignores the rest, one
// that takes more gets 0 for the missing ones).

#include <concepts>
#include <functional>
#include <span>
#include <type_traits>
#include <utility>

namespace runtime {

// The events of a window. Control types number theirs in their own headers.
enum class WindowEvent : int {
    created = 0,
    moved = 3,
    resized = 4,
};

template <typename E>
concept EventEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

class EventNumber {
public:
    template <EventEnum E>
    constexpr EventNumber(E e) : m_value(static_cast<int>(e)) {}
    static constexpr EventNumber from_number(int number) { return EventNumber(number); }

    constexpr int number() const { return m_value; }
    friend constexpr bool operator==(EventNumber, EventNumber) = default;

private:
    constexpr explicit EventNumber(int value) : m_value(value) {}
    int m_value;
};

class EventHandler {
public:
    EventHandler() = default;
    // Accepts a callable taking (), (int), (int, int) or (std::span<const int>).
    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, EventHandler>) EventHandler(F f)
        : m_call(adapt(std::move(f))) {}

    explicit operator bool() const { return static_cast<bool>(m_call); }
    void operator()(std::span<const int> arguments) const { m_call(arguments); }

private:
    using Call = std::function<void(std::span<const int>)>;

    static int argument(std::span<const int> arguments, std::size_t i) {
        return i < arguments.size() ? arguments[i] : 0;
    }

    template <typename F>
    static Call adapt(F f) {
        if constexpr (std::invocable<F&, std::span<const int>>)
            return [f](std::span<const int> a) mutable { f(a); };
        else if constexpr (std::invocable<F&, int, int>)
            return [f](std::span<const int> a) mutable { f(argument(a, 0), argument(a, 1)); };
        else if constexpr (std::invocable<F&, int>)
            return [f](std::span<const int> a) mutable { f(argument(a, 0)); };
        else {
            static_assert(std::invocable<F&>, "an event handler takes (), (int), (int, int) or "
                                              "(std::span<const int>)");
            return [f](std::span<const int>) mutable { f(); };
        }
    }

    Call m_call;
};

struct EventBinding {
    EventNumber event;
    EventHandler handler;
};

} // namespace runtime
