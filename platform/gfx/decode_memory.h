#pragma once

// The memory that picture decodes may hold, one budget shared by every decode in flight on any
// thread: eight previews decoded at once hold no more than one decode alone may. Each decode
// draws on the budget through a DecodeMemory of its own, which gives everything back when it
// ends. A decode refused only because other decodes hold the budget runs again alone, so
// whether a picture decodes never depends on what else is decoding at the time.

#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace gfx {

// What one decode may hold at most, output and the libraries' own memory included, and what all
// decodes in flight hold together.
inline constexpr std::size_t max_decode_bytes = std::size_t(256) * 1024 * 1024;

class DecodeMemory {
public:
    DecodeMemory() = default;
    ~DecodeMemory();
    DecodeMemory(const DecodeMemory&) = delete;
    DecodeMemory& operator=(const DecodeMemory&) = delete;

    // False when the decode would hold more than max_decode_bytes, or all decodes together
    // would; nothing is taken then.
    bool take(std::size_t bytes);
    void give_back(std::size_t bytes);
    // A bitmap of `size`, its pixels taken from the budget and left for the decoder to write.
    std::optional<Bitmap> bitmap_for_overwrite(Size size);
    // The next bitmap_for_overwrite() takes `spare`'s memory, if it still holds a picture then.
    void recycle(std::optional<Bitmap>& spare) { m_spare = &spare; }

    std::size_t held() const { return m_held; }
    // A take failed that would have succeeded had this decode been alone.
    bool crowded() const { return m_crowded; }

private:
    std::size_t m_held = 0;
    bool m_crowded = false;
    std::optional<Bitmap>* m_spare = nullptr;
};

// A decode's turn: beside the other decodes in flight, or alone once those have ended.
class DecodeTurn {
public:
    explicit DecodeTurn(bool alone);
    ~DecodeTurn();
    DecodeTurn(const DecodeTurn&) = delete;
    DecodeTurn& operator=(const DecodeTurn&) = delete;

private:
    bool m_alone;
};

// Runs `decode` (DecodeMemory& to an optional result) with a fresh DecodeMemory beside the other
// decodes in flight; when it fails crowded out, once more with the budget to itself. The memory
// is given back when it returns.
template <typename Decode>
auto decode_within_budget(Decode&& decode) {
    for (bool alone : {false, true}) {
        DecodeTurn turn(alone);
        DecodeMemory memory;
        auto result = decode(memory);
        if (result || !memory.crowded() || alone)
            return result;
    }
    return decltype(decode(std::declval<DecodeMemory&>())){};
}

// All that decodes in flight hold together; for tests and benchmarks.
std::size_t decode_bytes_in_flight();

} // namespace gfx
