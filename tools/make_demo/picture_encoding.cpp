/*
 * Encodes gfx bitmaps as JPEG with libjpeg and as animated GIF with giflib, each into an in-memory
 * byte set. For JPEG, each row is copied to packed RGB and handed to libjpeg one scanline at a
 * time, and libjpeg writes into a buffer that it allocates. For GIF, bytes are appended through a
 * write callback whose user data is the output byte set. Every GIF pixel is mapped onto a fixed
 * 216-colour cube in a 256-entry global palette, and index 255 is kept for transparency.
 */
#include "tools/make_demo/picture_encoding.h"

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>
#include <vector>

namespace demo {
namespace {

// Alpha is dropped, because the JPEG takes three components per pixel.
std::vector<std::uint8_t> rgb_row(const gfx::Bitmap& picture, int y) {
    std::vector<std::uint8_t> row(std::size_t(picture.width()) * 3);
    for (int x = 0; x < picture.width(); ++x) {
        gfx::Argb c = picture.argb_at(x, y);
        row[std::size_t(x) * 3] = gfx::red_of(c);
        row[std::size_t(x) * 3 + 1] = gfx::green_of(c);
        row[std::size_t(x) * 3 + 2] = gfx::blue_of(c);
    }
    return row;
}

// giflib's output callback; returning the full length reports every byte as written.
int append_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<text::ByteSet*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

constexpr int cube_levels = 6;
constexpr int transparent_index = 255;

int cube_level(std::uint8_t value) {
    // Rounds a channel to the nearest of six levels: 200 gives (1000 + 127) / 255 = 4, which the
    // palette shows as 4 * 51 = 204.
    return (value * (cube_levels - 1) + 127) / 255;
}

GifByteType cube_index(gfx::Argb c) {
    if (gfx::alpha_of(c) < 128)
        return transparent_index;
    // The index is at most 5 * 36 + 5 * 6 + 5 = 215, so opaque pixels never land on the
    // transparent index.
    return GifByteType(cube_level(gfx::red_of(c)) * 36 + cube_level(gfx::green_of(c)) * 6 +
                       cube_level(gfx::blue_of(c)));
}

ColorMapObject* cube_color_map() {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map)
        return nullptr;
    for (int i = 0; i < 256; ++i) {
        int level_r = i / 36 % cube_levels, level_g = i / 6 % cube_levels,
            level_b = i % cube_levels;
        // Entries 216 to 255, the transparent index among them, are black.
        bool in_cube = i < cube_levels * cube_levels * cube_levels;
        map->Colors[i].Red = GifByteType(in_cube ? level_r * 51 : 0);
        map->Colors[i].Green = GifByteType(in_cube ? level_g * 51 : 0);
        map->Colors[i].Blue = GifByteType(in_cube ? level_b * 51 : 0);
    }
    return map;
}

bool put_loop_extension(GifFileType* gif) {
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1 followed by a little-endian loop count of 0, which tells viewers to loop
    // without end.
    const GifByteType loop_forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof netscape, netscape) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop_forever, loop_forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool put_frame(GifFileType* gif, const gfx::Bitmap& frame, int delay_centiseconds) {
    GraphicsControlBlock control{};
    // Each frame's area is cleared before the next frame is drawn, so transparent pixels don't
    // show the previous frame.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delay_centiseconds;
    control.TransparentColor = transparent_index;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return false;
    // No local colour map is given, so every frame uses the global cube.
    if (EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) != GIF_OK)
        return false;
    std::vector<GifByteType> line(std::size_t(frame.width()));
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            line[std::size_t(x)] = cube_index(frame.argb_at(x, y));
        if (EGifPutLine(gif, line.data(), frame.width()) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

text::ByteSet encode_jpeg(const gfx::Bitmap& picture, int quality, bool progressive) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size by jpeg_finish_compress; the bytes are
    // copied out, and the buffer is then released with free.
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(picture.width());
    compressor.image_height = JDIMENSION(picture.height());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Must come after in_color_space is set, because jpeg_set_defaults reads it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    for (int y = 0; y < picture.height(); ++y) {
        std::vector<std::uint8_t> row = rgb_row(picture, y);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    text::ByteSet bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return bytes;
}

text::ByteSet encode_gif(std::span<const gfx::Bitmap> frames, int delay_centiseconds) {
    if (frames.empty())
        return {};
    text::ByteSet bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, append_gif_bytes, &error);
    if (!gif)
        return {};
    // Selects GIF89, which the graphics-control and application extensions need.
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = cube_color_map();
    bool written =
        map && EGifPutScreenDesc(gif, frames[0].width(), frames[0].height(), 8, 0, map) == GIF_OK &&
        put_loop_extension(gif);
    for (const gfx::Bitmap& frame : frames)
        written = written && put_frame(gif, frame, delay_centiseconds);
    GifFreeMapObject(map);
    // The file is closed even after a failed write so that the handle is released; any failure
    // yields empty bytes.
    if (EGifCloseFile(gif, &error) != GIF_OK || !written)
        return {};
    return bytes;
}

} // namespace demo
