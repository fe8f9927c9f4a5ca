#include "platform/gfx/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gfx {

namespace {

constexpr int weight_bits = 14;
constexpr int weight_one = 1 << weight_bits;

// The source pixels that make each destination pixel along an axis, with fixed-point weights
// that add up to exactly weight_one. Every pixel has the same number of taps, the axis's widest,
// padded with zero weights and kept within the source, so the loops over them have one fixed
// length and no per-pixel lists to follow.
struct AxisTaps {
    int span = 0;
    std::vector<int> first;
    // span per destination pixel; at most weight_one, so products with a byte are computed in
    // 16-bit halves, which vectorises on every x86 processor.
    std::vector<std::int16_t> weights;
};

// Shrinking: each source pixel weighs as much as it overlaps the destination pixel's span.
// Enlarging: linear interpolation between the two nearest source pixels.
double weight(int source_pixel, double centre, double scale) {
    if (scale > 1) {
        double from = centre - scale / 2;
        double to = centre + scale / 2;
        return std::max(0.0, std::min<double>(source_pixel + 1, to) -
                                 std::max<double>(source_pixel, from));
    }
    return std::max(0.0, 1.0 - std::abs(source_pixel + 0.5 - centre));
}

// The taps of one destination pixel, before they are padded to the axis's span.
struct PixelTaps {
    int first = 0;
    std::vector<std::int32_t> weights;
};

PixelTaps pixel_taps(int i, int source_length, double scale, std::vector<double>& raw) {
    double reach = std::max(scale / 2, 1.0);
    double centre = (i + 0.5) * scale;
    int first = std::max(0, int(std::floor(centre - reach)));
    int last = std::min(source_length - 1, int(std::ceil(centre + reach)));
    raw.clear();
    double total = 0;
    for (int j = first; j <= last; ++j) {
        raw.push_back(weight(j, centre, scale));
        total += raw.back();
    }
    // Zero weights at the ends cost time for nothing.
    while (raw.size() > 1 && raw.back() <= 0)
        raw.pop_back();
    while (raw.size() > 1 && raw.front() <= 0) {
        raw.erase(raw.begin());
        ++first;
    }
    PixelTaps taps{first, {}};
    std::int32_t given = 0;
    std::size_t heaviest = 0;
    for (std::size_t k = 0; k < raw.size(); ++k) {
        taps.weights.push_back(std::int32_t(std::lround(raw[k] / total * weight_one)));
        given += taps.weights.back();
        if (raw[k] > raw[heaviest])
            heaviest = k;
    }
    taps.weights[heaviest] += weight_one - given; // rounding must not tint flat areas
    return taps;
}

AxisTaps axis_taps(int source_length, int dest_length) {
    double scale = double(source_length) / dest_length;
    std::vector<PixelTaps> each;
    std::vector<double> raw;
    AxisTaps axis;
    for (int i = 0; i < dest_length; ++i) {
        each.push_back(pixel_taps(i, source_length, scale, raw));
        axis.span = std::max(axis.span, int(each.back().weights.size()));
    }
    axis.weights.resize(each.size() * std::size_t(axis.span), 0);
    auto weights = axis.weights.begin();
    for (const PixelTaps& taps : each) {
        // Near the end of the source the span starts earlier, behind zero weights.
        int first = std::min(taps.first, source_length - axis.span);
        axis.first.push_back(first);
        std::copy(taps.weights.begin(), taps.weights.end(), weights + (taps.first - first));
        weights += axis.span;
    }
    return axis;
}

// The weights are non-negative and add up to one, so every sum stays within a byte once
// rounded, and a colour channel never rises above its alpha: no clamping is needed.
std::uint8_t rounded(std::int32_t sum) {
    return std::uint8_t((sum + weight_one / 2) >> weight_bits);
}

// Previews come in few sizes, so each thread keeps the taps it made last for each axis.
struct KeptTaps {
    int source_length = -1;
    int dest_length = -1;
    AxisTaps taps;
};

const AxisTaps& taps_for(KeptTaps& kept, int source_length, int dest_length) {
    if (kept.source_length != source_length || kept.dest_length != dest_length) {
        kept.source_length = -1; // until the new taps are whole
        kept.taps = axis_taps(source_length, dest_length);
        kept.source_length = source_length;
        kept.dest_length = dest_length;
    }
    return kept.taps;
}

// One row to the new width; pixels are handled as four bytes, whatever their order. The usual
// numbers of taps are known when compiled (Span 0 is any other), so their loops unroll whole.
template <int Span>
void stretch_row(const std::uint8_t* in, std::uint8_t* out, const AxisTaps& taps) {
    const std::int16_t* weights = taps.weights.data();
    int span = Span ? Span : taps.span;
    for (int first : taps.first) {
        std::int32_t sum[4] = {0, 0, 0, 0};
        const std::uint8_t* p = in + std::ptrdiff_t(first) * 4;
        for (int k = 0; k < span; ++k)
            for (int c = 0; c < 4; ++c)
                sum[c] += std::int16_t(p[4 * k + c]) * weights[k];
        for (int c = 0; c < 4; ++c)
            out[c] = rounded(sum[c]);
        out += 4;
        weights += span;
    }
}

using RowStretcher = void (*)(const std::uint8_t*, std::uint8_t*, const AxisTaps&);

RowStretcher row_stretcher(int span) {
    switch (span) {
    case 2:
        return stretch_row<2>;
    case 3:
        return stretch_row<3>;
    case 4:
        return stretch_row<4>;
    case 5:
        return stretch_row<5>;
    case 6:
        return stretch_row<6>;
    default:
        return stretch_row<0>;
    }
}

// Previews are stretched one after another on the same thread; keeping the buffer between the
// two passes saves fresh pages on every call. Larger buffers are not kept.
constexpr std::size_t kept_scratch_bytes = 4 * 1024 * 1024;

const std::uint8_t* bytes_of(const Bitmap& bitmap, int y) {
    return reinterpret_cast<const std::uint8_t*>(bitmap.scanline(y));
}

// Every row of the source to the new width, into rows of width * 4 bytes.
void stretch_across(const Bitmap& source, int width, std::uint8_t* out) {
    thread_local KeptTaps kept;
    const AxisTaps& taps = taps_for(kept, source.width(), width);
    RowStretcher stretch_row = row_stretcher(taps.span);
    for (int y = 0; y < source.height(); ++y)
        stretch_row(bytes_of(source, y), out + std::size_t(y) * width * 4, taps);
}

// Rows of width * 4 bytes down to the result's height, a whole row of sums at a time, which the
// compiler vectorises.
void stretch_down(const std::uint8_t* rows, int rows_count, Bitmap& result) {
    std::size_t row_bytes = std::size_t(result.width()) * 4;
    thread_local KeptTaps kept;
    const AxisTaps& taps = taps_for(kept, rows_count, result.height());
    thread_local std::vector<std::int32_t> sums;
    sums.resize(row_bytes);
    const std::int16_t* weights = taps.weights.data();
    for (int y = 0; y < result.height(); ++y, weights += taps.span) {
        const std::uint8_t* in = rows + std::size_t(taps.first[std::size_t(y)]) * row_bytes;
        for (std::size_t i = 0; i < row_bytes; ++i)
            sums[i] = std::int16_t(in[i]) * weights[0];
        for (int k = 1; k < taps.span; ++k) {
            in += row_bytes;
            std::int16_t w = weights[k];
            for (std::size_t i = 0; i < row_bytes; ++i)
                sums[i] += std::int16_t(in[i]) * w;
        }
        auto* out = reinterpret_cast<std::uint8_t*>(result.scanline(y));
        for (std::size_t i = 0; i < row_bytes; ++i)
            out[i] = rounded(sums[i]);
    }
}

} // namespace

std::optional<Bitmap> stretch_bitmap(const Bitmap& source, Size size) {
    auto result = Bitmap::create_for_overwrite(size);
    if (!result)
        return std::nullopt;
    // Rows first, then columns: measured cheaper than the other order for previews.
    std::size_t between = std::size_t(size.width) * 4 * source.height();
    thread_local std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t> once;
    std::vector<std::uint8_t>& scratch = between <= kept_scratch_bytes ? kept : once;
    if (scratch.size() < between)
        scratch.resize(between);
    stretch_across(source, size.width, scratch.data());
    stretch_down(scratch.data(), source.height(), *result);
    return result;
}

} // namespace gfx
