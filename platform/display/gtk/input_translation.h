#pragma once

// The desktop's key symbols and scroll amounts in the runtime's terms: virtual-key numbers, and
// wheel deltas of 120 per notch.

#include "platform/display/input.h"

#include <optional>

namespace display {

// The key for a key symbol; nothing for keys that the runtime has no number for.
std::optional<Key> key_from_keysym(unsigned keysym);

// Smooth scrolling reports fractions of a notch; the runtime hears of them once they add up to
// a whole unit of its delta.
class WheelAccumulator {
public:
    // `notches_down`: positive when the wheel turns toward the user. Returns the delta to report
    // now, 0 when nothing is due yet.
    int add(double notches_down);

private:
    double m_pending = 0;
};

} // namespace display
