/*
 * Chooses a decoder from the leading bytes alone and forwards to it, giving nothing for anything
 * it does not recognise. The two-argument decode_picture opens a budget through
 * decode_within_budget and runs the three-argument form inside it. The target size reaches only
 * the JPEG decoder.
 */
#include "platform/gfx/picture_decoder.h"

#include "platform/gfx/gif_decoder.h"
#include "platform/gfx/ico_decoder.h"
#include "platform/gfx/jpeg_decoder.h"
#include "platform/gfx/png_decoder.h"

#include <algorithm>
#include <array>

namespace gfx {

namespace {

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
    // Input shorter than the magic never matches, so an empty span sniffs as unknown.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

} // namespace

PictureFormat sniff_picture_format(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<std::uint8_t, 3> jpeg{0xFF, 0xD8, 0xFF};
    static constexpr std::array<std::uint8_t, 6> gif87{'G', 'I', 'F', '8', '7', 'a'};
    static constexpr std::array<std::uint8_t, 6> gif89{'G', 'I', 'F', '8', '9', 'a'};
    static constexpr std::array<std::uint8_t, 4> ico{0, 0, 1, 0};
    // Apart from the two GIF patterns, which give the same answer, the patterns differ in their
    // first byte, so the order of these tests does not change the result.
    if (starts_with(bytes, png))
        return PictureFormat::png;
    if (starts_with(bytes, jpeg))
        return PictureFormat::jpeg;
    if (starts_with(bytes, gif87) || starts_with(bytes, gif89))
        return PictureFormat::gif;
    if (starts_with(bytes, ico))
        return PictureFormat::ico;
    return PictureFormat::unknown;
}

std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes) {
    return decode_picture(bytes, Size{});
}

std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes, Size target) {
    return decode_within_budget(
        [&](DecodeMemory& memory) { return decode_picture(bytes, target, memory); });
}

std::optional<Bitmap> decode_picture(std::span<const std::uint8_t> bytes, Size target,
                                     DecodeMemory& memory) {
    switch (sniff_picture_format(bytes)) {
    case PictureFormat::png:
        return decode_png(bytes, memory);
    case PictureFormat::jpeg:
        return decode_jpeg(bytes, target, memory);
    case PictureFormat::gif:
        return decode_gif(bytes, memory);
    case PictureFormat::ico:
        return decode_ico(bytes, memory);
    case PictureFormat::unknown:
        // An unknown format leaves the switch and ends in nullopt, just like a failed decode.
        break;
    }
    return std::nullopt;
}

} // namespace gfx
