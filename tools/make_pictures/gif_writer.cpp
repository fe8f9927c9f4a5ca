/*
 * Encodes a GifAnimation into memory through giflib. The palette becomes a colour map, and the
 * encoder writes through a callback into a byte vector. The screen descriptor, the loop extension
 * and the frames go out in that order before closing. Any failing step yields an empty vector.
 */
#include "gif_writer.h"

#include <gif_lib.h>
#include <memory>

namespace make_pictures {

namespace {

// UserData is the vector given to EGifOpen; returning count reports the whole chunk as taken.
int write_output(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// Closes the encoder on the early returns, dropping the error code.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool put_loop_count(GifFileType* gif, int loop_count) {
    const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block 1, then the loop count in little-endian order: 300 gives the bytes 1, 44, 1, and 0
    // repeats forever.
    const GifByteType loop[] = {1, GifByteType(loop_count & 0xFF), GifByteType(loop_count >> 8)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof name, name) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool put_frame(GifFileType* gif, const GifFrame& frame) {
    // The fields are disposal, no user input, delay in hundredths of a second, and the transparent
    // index, with -1 for none.
    GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparent_index};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return false;
    const gfx::Rect& r = frame.rect;
    // Not interlaced and no local colour map, so the global table applies.
    if (EGifPutImageDesc(gif, r.x, r.y, r.width, r.height, false, nullptr) != GIF_OK)
        return false;
    std::vector<GifPixelType> row(std::size_t(r.width));
    for (int y = 0; y < r.height; ++y) {
        auto first = frame.indices.begin() + long(y) * r.width;
        std::copy(first, first + r.width, row.begin());
        if (EGifPutLine(gif, row.data(), r.width) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> write_gif(const GifAnimation& animation) {
    std::vector<std::uint8_t> out;
    std::vector<GifColorType> colors;
    for (gfx::Argb c : animation.colors)
        colors.push_back({gfx::red_of(c), gfx::green_of(c), gfx::blue_of(c)});
    std::unique_ptr<ColorMapObject, ColorMapFree> map(
        GifMakeMapObject(int(colors.size()), colors.data()));
    if (!map)
        return {};
    {
        int error = 0;
        std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&out, write_output, &error));
        if (!gif)
            return {};
        // GIF89 is needed for the extensions written here.
        EGifSetGifVersion(gif.get(), true);
        if (EGifPutScreenDesc(gif.get(), animation.screen.width, animation.screen.height,
                              animation.color_resolution, animation.background_index,
                              map.get()) != GIF_OK ||
            !put_loop_count(gif.get(), animation.loop_count))
            return {};
        for (const GifFrame& frame : animation.frames)
            if (!put_frame(gif.get(), frame))
                return {};
        // Closing writes the trailer.
        if (EGifCloseFile(gif.release(), &error) != GIF_OK)
            return {};
    }
    return out;
}

} // namespace make_pictures
