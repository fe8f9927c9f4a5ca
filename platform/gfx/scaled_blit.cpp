/*
 * Draws a rectangle of a source bitmap scaled into a destination rectangle with fixed-point
 * filtering. blit_scaled cuts the destination to the clip and the target and blends directly when
 * the sizes match. Otherwise axis_taps lists each visible column's and row's source pixels and
 * weights. ResampledRows filters source rows horizontally on demand and keeps the last four, and
 * each drawn row is one cached row, a mix of two or a weighted sum of more, blended onto the
 * target by blend_row.
 */
#include "platform/gfx/scaled_blit.h"

#include "platform/gfx/compositing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

namespace gfx {

namespace {

// weight_one = 16384 stands for 1, and a channel sum of at most 255 * 16384 fits easily in int32.
constexpr int weight_bits = 14;
constexpr std::int64_t weight_one = 1 << weight_bits;

// For each drawn pixel along one axis, the source pixels it is made of (relative to the part)
// and their fixed-point weights, which add up to exactly weight_one.
struct AxisTaps {
    std::vector<int> first;
    std::vector<std::size_t> begin; // into weights; one more entry than pixels
    std::vector<std::int32_t> weights;
};

// Unnormalised weights of source pixels first, first + 1, ... for destination pixel i.
// Positions are scaled by the destination length (and by 2 for centres), so they are exact.
int raw_weights(std::int64_t i, std::int64_t source, std::int64_t dest,
                std::vector<std::int64_t>& raw) {
    raw.clear();
    // Shrinking uses a box filter. Positions are multiplied by dest, so drawn pixel i covers [i *
    // source, i * source + source) and source pixel j covers [j * dest, (j + 1) * dest), and the
    // overlap is the weight. Source 5 onto 2, i = 1: from 5 to 10, pixels 2, 3 and 4 weigh 1, 2
    // and 2.
    if (source > dest) {
        std::int64_t from = i * source;
        std::int64_t to = from + source;
        for (std::int64_t j = from / dest; j * dest < to; ++j)
            raw.push_back(std::min((j + 1) * dest, to) - std::max(j * dest, from));
        return int(from / dest);
    }
    // Enlarging or equal size uses a tent one source pixel wide on each side, with positions
    // multiplied by 2 * dest. Source 2 onto 4, i = 1: centre 6 and nearest 0, so pixel 0 weighs 8
    // - 2 = 6 and pixel 1 weighs 8 - 6 = 2, three quarters and one quarter.
    std::int64_t centre = (2 * i + 1) * source;
    std::int64_t nearest = std::clamp<std::int64_t>(centre / (2 * dest), 0, source - 1);
    int first = -1;
    for (std::int64_t j = std::max<std::int64_t>(nearest - 1, 0);
         j <= std::min(nearest + 1, source - 1); ++j) {
        std::int64_t weight = 2 * dest - std::abs((2 * j + 1) * dest - centre);
        // Pixels a full source pixel or more from the centre get nothing, so at the edges and at
        // equal size a drawn pixel takes fewer taps.
        if (weight <= 0)
            continue;
        if (first < 0)
            first = int(j);
        raw.push_back(weight);
    }
    return first;
}

// Taps for destination pixels [from, from + count) of an axis that maps `source` pixels onto
// `dest` pixels.
AxisTaps axis_taps(int source, int dest, int from, int count) {
    AxisTaps taps;
    // begin starts at 0, so the taps of drawn pixel k run from weights[begin[k]] up to
    // weights[begin[k + 1]].
    taps.begin.push_back(0);
    std::vector<std::int64_t> raw;
    // i counts across the whole destination, so a clipped drawing gets the same pixels as an
    // unclipped one.
    for (int i = from; i < from + count; ++i) {
        taps.first.push_back(raw_weights(i, source, dest, raw));
        std::int64_t total = 0;
        for (std::int64_t weight : raw)
            total += weight;
        std::size_t start = taps.weights.size();
        std::int64_t given = 0;
        std::size_t heaviest = start;
        for (std::int64_t weight : raw) {
            taps.weights.push_back(std::int32_t((weight * weight_one + total / 2) / total));
            given += taps.weights.back();
            if (taps.weights.back() > taps.weights[heaviest])
                heaviest = taps.weights.size() - 1;
        }
        // Rounding can leave the sum slightly off: weights 1, 2, 2 give 3277, 6554 and 6554, one
        // too many in total, so the first 6554 drops to 6553.
        taps.weights[heaviest] += std::int32_t(weight_one - given); // flat areas stay flat
        taps.begin.push_back(taps.weights.size());
    }
    return taps;
}

std::uint8_t rounded(std::int32_t sum) {
    // Adding one half before the shift makes sums round to nearest.
    return std::uint8_t((sum + (1 << (weight_bits - 1))) >> weight_bits);
}

// Source rows of the part resampled to the drawn columns. Neighbouring drawn rows share source
// rows, so the last few are kept rather than computed again.
class ResampledRows {
public:
    ResampledRows(const Bitmap& source, const Rect& part, const AxisTaps& columns)
        : m_source(source), m_part(part), m_columns(columns) {
        for (auto& slot : m_slots)
            slot.pixels.resize(columns.first.size());
    }

    // A row just returned is never the one evicted by the next request, which lets interpolate
    // hold two rows at once. Empty slots carry used 0, so they are filled first.
    const std::uint32_t* row(int y) {
        ++m_clock;
        Slot* oldest = &m_slots[0];
        for (auto& slot : m_slots) {
            if (slot.y == y) {
                slot.used = m_clock;
                return slot.pixels.data();
            }
            if (slot.used < oldest->used)
                oldest = &slot;
        }
        oldest->y = y;
        oldest->used = m_clock;
        resample(y, oldest->pixels.data());
        return oldest->pixels.data();
    }

private:
    struct Slot {
        int y = -1;
        unsigned long long used = 0;
        std::vector<std::uint32_t> pixels;
    };

    void resample(int y, std::uint32_t* pixels) const {
        auto* out = reinterpret_cast<std::uint8_t*>(pixels);
        // Channels are filtered byte by byte in memory order, so the channel layout does not
        // matter here.
        auto* in =
            reinterpret_cast<const std::uint8_t*>(m_source.scanline(m_part.y + y) + m_part.x);
        for (std::size_t i = 0; i < m_columns.first.size(); ++i) {
            std::int32_t sum[4] = {0, 0, 0, 0};
            const std::uint8_t* p = in + std::size_t(m_columns.first[i]) * 4;
            for (std::size_t k = m_columns.begin[i]; k < m_columns.begin[i + 1]; ++k, p += 4) {
                std::int32_t weight = m_columns.weights[k];
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * weight;
            }
            for (int c = 0; c < 4; ++c)
                *out++ = rounded(sum[c]);
        }
    }

    const Bitmap& m_source;
    Rect m_part;
    const AxisTaps& m_columns;
    std::array<Slot, 4> m_slots;
    unsigned long long m_clock = 0;
};

// Two rows mixed by `weight` and weight_one - `weight`.
void interpolate(const std::uint32_t* upper, const std::uint32_t* lower, std::int32_t weight,
                 std::vector<std::uint32_t>& pixels) {
    auto* a = reinterpret_cast<const std::uint8_t*>(upper);
    auto* b = reinterpret_cast<const std::uint8_t*>(lower);
    auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
    // A row's two weights add up to weight_one, so rest is exactly the second tap's weight.
    std::int32_t rest = std::int32_t(weight_one) - weight;
    for (std::size_t i = 0; i < pixels.size() * 4; ++i)
        out[i] = rounded(a[i] * weight + b[i] * rest);
}

// Rows first, first + 1, ... summed by `weights`.
void accumulate(ResampledRows& resampled, int first, std::span<const std::int32_t> weights,
                std::vector<std::int32_t>& sums, std::vector<std::uint32_t>& pixels) {
    std::size_t bytes = pixels.size() * 4;
    sums.assign(bytes, 0);
    for (std::size_t k = 0; k < weights.size(); ++k) {
        auto* in = reinterpret_cast<const std::uint8_t*>(resampled.row(first + int(k)));
        for (std::size_t i = 0; i < bytes; ++i)
            sums[i] += in[i] * weights[k];
    }
    auto* out = reinterpret_cast<std::uint8_t*>(pixels.data());
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = rounded(sums[i]);
}

void blit_unscaled(Bitmap& target, const Rect& visible, const Bitmap& source, Point from,
                   std::uint8_t opacity) {
    for (int y = 0; y < visible.height; ++y)
        blend_row(target.scanline(visible.y + y) + visible.x, source.scanline(from.y + y) + from.x,
                  visible.width, opacity);
}

} // namespace

void blit_scaled(Bitmap& target, const Rect& clip, const Bitmap& source, const Rect& part,
                 const Rect& dest, std::uint8_t opacity) {
    Rect visible = dest.intersected(clip).intersected({0, 0, target.width(), target.height()});
    if (visible.is_empty() || part.is_empty() || opacity == 0)
        return;
    int from_x = visible.x - dest.x;
    int from_y = visible.y - dest.y;
    // Equal sizes need no filtering, only a blend from the matching offset in the part.
    if (part.width == dest.width && part.height == dest.height) {
        blit_unscaled(target, visible, source, {part.x + from_x, part.y + from_y}, opacity);
        return;
    }
    AxisTaps columns = axis_taps(part.width, dest.width, from_x, visible.width);
    AxisTaps rows = axis_taps(part.height, dest.height, from_y, visible.height);
    ResampledRows resampled(source, part, columns);
    std::vector<std::uint32_t> pixels(std::size_t(visible.width));
    std::vector<std::int32_t> sums;
    for (int y = 0; y < visible.height; ++y) {
        std::size_t begin = rows.begin[std::size_t(y)];
        std::size_t taps = rows.begin[std::size_t(y) + 1] - begin;
        int first = rows.first[std::size_t(y)];
        // pixels holds the row built by interpolate or accumulate; a single tap uses the cached
        // row directly, with no copy.
        const std::uint32_t* row = pixels.data();
        // Rows of one tap (the natural height) and of two (enlarging) are most of a drawing.
        if (taps == 1)
            row = resampled.row(first);
        else if (taps == 2)
            interpolate(resampled.row(first), resampled.row(first + 1), rows.weights[begin],
                        pixels);
        else
            accumulate(resampled, first, {rows.weights.data() + begin, taps}, sums, pixels);
        blend_row(target.scanline(visible.y + y) + visible.x, row, visible.width, opacity);
    }
}

} // namespace gfx
