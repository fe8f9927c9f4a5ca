/*
 * Writes a bitmap as PNG bytes in memory. rgba_bytes first converts every pixel through argb_at
 * into straight R, G, B, A bytes, and write_png then feeds those rows to libpng, whose output
 * write_output appends to a vector. Any libpng error longjmps back to write_png, and encode_png
 * then returns an empty vector.
 */
#include "platform/gfx/png_encoder.h"

#include <csetjmp>
#include <new>
#include <png.h>

namespace gfx {

namespace {

struct PngPicture {
    const unsigned char* rgba;
    png_uint_32 width;
    png_uint_32 height;
};

// bad_alloc is caught here so no C++ exception unwinds through libpng's C frames; write_output
// turns the failure into png_error instead.
bool append(std::vector<std::uint8_t>* out, png_bytep data, png_size_t count) {
    try {
        out->insert(out->end(), data, data + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void write_output(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    if (!append(out, data, count))
        png_error(png, "no memory");
}

// Output goes to memory, so there is nothing to flush.
void flush_output(png_structp) {}

void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// The one function that holds libpng's jump buffer; its locals are plain C values.
bool write_png(const PngPicture* picture, std::vector<std::uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, write_output, flush_output);
    // Eight bits per channel, RGBA, not interlaced: exactly the layout rgba_bytes produces, four
    // bytes a pixel with no row padding.
    png_set_IHDR(png, info, picture->width, picture->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < picture->height; ++y)
        png_write_row(png, picture->rgba + std::size_t(y) * picture->width * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<unsigned char> rgba_bytes(const Bitmap& bitmap) {
    std::vector<unsigned char> rgba;
    rgba.reserve(std::size_t(bitmap.width()) * bitmap.height() * 4);
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            Argb color = bitmap.argb_at(x, y);
            rgba.insert(rgba.end(),
                        {red_of(color), green_of(color), blue_of(color), alpha_of(color)});
        }
    }
    return rgba;
}

} // namespace

std::vector<std::uint8_t> encode_png(const Bitmap& bitmap) {
    std::vector<unsigned char> rgba = rgba_bytes(bitmap);
    // The rgba vector must outlive write_png, which reads its rows from it by pointer.
    PngPicture picture{rgba.data(), png_uint_32(bitmap.width()), png_uint_32(bitmap.height())};
    std::vector<std::uint8_t> out;
    if (!write_png(&picture, &out))
        return {};
    return out;
}

} // namespace gfx
