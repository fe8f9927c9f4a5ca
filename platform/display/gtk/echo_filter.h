#pragma once

// Tells the window manager's own doings apart from the echoes of our requests. The runtime has
// already recorded what it asked for, so only news may reach it.
//
// A request stays in flight until a report matches it (that report is its echo, and it also ends
// the wait for the requests before it, since the window manager may skip steps) or until
// `lifetime` has passed. While requests are in flight, reports that match none of them are steps
// on the way (a window manager echoes old states before new ones) and are held back; once
// nothing is in flight any more, the last report is news if it differs from what is known, e.g.
// where the window manager granted a request only in part.

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace display {

template <typename Value>
class EchoFilter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds lifetime{2000};

    explicit EchoFilter(Value known) : m_known(known) {}

    const Value& known() const { return m_known; }

    void expect(Value requested, Clock::time_point now) {
        m_known = requested;
        m_pending.push_back({requested, now + lifetime});
        m_held.reset();
    }

    // A report of the window system: the news to pass on, if it is news.
    std::optional<Value> observe(const Value& observed, Clock::time_point now) {
        forget_expired(now);
        auto echo = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const Pending& p) { return p.value == observed; });
        if (echo != m_pending.end()) {
            m_pending.erase(m_pending.begin(), echo + 1);
            m_held.reset();
            return std::nullopt;
        }
        m_held = observed;
        return settle(now);
    }

    // The held-back report, once nothing is in flight and if it differs from what is known.
    std::optional<Value> settle(Clock::time_point now) {
        forget_expired(now);
        if (!m_pending.empty() || !m_held)
            return std::nullopt;
        Value last = *std::exchange(m_held, std::nullopt);
        if (last == m_known)
            return std::nullopt;
        m_known = last;
        return last;
    }

    bool in_flight() const { return !m_pending.empty(); }

private:
    struct Pending {
        Value value;
        Clock::time_point deadline;
    };

    void forget_expired(Clock::time_point now) {
        std::erase_if(m_pending, [&](const Pending& p) { return p.deadline < now; });
    }

    Value m_known;
    std::deque<Pending> m_pending;
    std::optional<Value> m_held;
};

} // namespace display
