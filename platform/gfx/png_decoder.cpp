/*
 * Decodes PNG through libpng into a Bitmap drawn from the decode budget. read_png holds the
 * setjmp, and every libpng error longjmps back to it through on_error, so the C++ bitmap lives in
 * the caller's PngOutput and not in that frame. Bytes come from the span through read_input, and
 * libpng's own blocks are charged to the same DecodeMemory by allocate_block and free_block. On
 * success, decode_png premultiplies the straight-alpha result.
 */
#include "platform/gfx/png_decoder.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

namespace gfx {

namespace {

constexpr png_alloc_size_t max_chunk_bytes = 8 * 1024 * 1024;
constexpr png_uint_32 max_ancillary_chunks = 256;

struct PngInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

// Receives the picture once libpng knows its size; the only C++ objects of the decode, kept
// outside the frame that libpng may jump out of.
struct PngOutput {
    DecodeMemory* memory;
    std::optional<Bitmap> bitmap;
};

// Each block of libpng's own is drawn from the decode's budget, so a chunk that declares 2 GiB
// of text is refused before anything is allocated, and a block records its size for its return.
constexpr std::size_t block_header = alignof(std::max_align_t);

png_voidp allocate_block(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<DecodeMemory*>(png_get_mem_ptr(png));
    // Sizes above max_decode_bytes are refused before the header is added, so the sum cannot wrap.
    // The budget is taken before malloc and given back if malloc fails.
    if (size > max_decode_bytes || !memory->take(size + block_header))
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + block_header));
    if (!block) {
        memory->give_back(size + block_header);
        return nullptr;
    }
    // The size goes in the header so free_block returns exactly what was taken; a header of
    // alignof(max_align_t) keeps the pointer handed out aligned as malloc's was.
    std::memcpy(block, &size, sizeof size);
    return block + block_header;
}

void free_block(png_structp png, png_voidp pointer) {
    if (!pointer)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - block_header;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<DecodeMemory*>(png_get_mem_ptr(png))->give_back(size + block_header);
    std::free(block);
}

void read_input(png_structp png, png_bytep out, png_size_t count) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap; a request past the end
    // raises png_error, so a file cut short fails.
    if (count > input->size - input->offset)
        png_error(png, "truncated");
    std::memcpy(out, input->data + input->offset, count);
    input->offset += count;
}

void on_error(png_structp png, png_const_charp) {
    // This never returns: the jump lands in read_png's setjmp, which destroys libpng's structures
    // and reports failure.
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

unsigned char* allocate_picture(PngOutput* output, png_uint_32 width, png_uint_32 height) {
    // The sides have already passed libpng's user limits of Bitmap::max_side during png_read_info,
    // so they fit in int.
    output->bitmap = output->memory->bitmap_for_overwrite({int(width), int(height)});
    return output->bitmap ? reinterpret_cast<unsigned char*>(output->bitmap->data()) : nullptr;
}

void limit_resources(png_structp png) {
    png_set_user_limits(png, Bitmap::max_side, Bitmap::max_side);
    png_set_chunk_malloc_max(png, max_chunk_bytes);
    png_set_chunk_cache_max(png, max_ancillary_chunks);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
}

// Every colour type and depth becomes 8-bit B, G, R, A in memory: one native ARGB word.
void request_bgra(png_structp png, png_infop info) {
    int color_type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (color_type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    // The filler adds an opaque fourth byte only where no alpha channel remains after the steps
    // above.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// The one function that holds libpng's jump buffer; its locals are plain C values.
bool read_png(PngInput* input, PngOutput* output) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning,
                                               output->memory, allocate_block, free_block);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    limit_resources(png);
    png_set_read_fn(png, input, read_input);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    // The user limits cap each side alone; the pixel count is checked here in 64 bits before any
    // picture memory is taken.
    if (static_cast<unsigned long long>(width) * height > Bitmap::max_pixels)
        png_error(png, "too large");
    request_bgra(png, info);
    // A plain picture takes one pass and an Adam7 one takes seven. Every pass reads every row
    // again into the same buffer, and libpng adds that pass's pixels to what is already there.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms a row must be exactly four bytes a pixel, since rows are read straight
    // into the bitmap.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "unexpected row layout");
    unsigned char* pixels = allocate_picture(output, width, height);
    if (!pixels)
        png_error(png, "no memory");
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + std::size_t(y) * width * 4, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void premultiply_all(Bitmap& bitmap) {
    std::uint32_t* pixel = bitmap.data();
    std::uint32_t* end = pixel + std::size_t(bitmap.width()) * bitmap.height();
    // Opaque pixels are left alone, since premultiplying does not change them.
    for (; pixel != end; ++pixel)
        if ((*pixel >> 24) != 0xFF)
            *pixel = premultiply(*pixel);
}

} // namespace

std::optional<Bitmap> decode_png(std::span<const std::uint8_t> bytes, DecodeMemory& memory) {
    PngInput input{bytes.data(), bytes.size(), 0};
    PngOutput output{&memory, std::nullopt};
    if (!read_png(&input, &output))
        return std::nullopt;
    premultiply_all(*output.bitmap);
    return std::move(output.bitmap);
}

std::optional<Bitmap> decode_png(std::span<const std::uint8_t> bytes) {
    return decode_within_budget(
        [bytes](DecodeMemory& memory) { return decode_png(bytes, memory); });
}

} // namespace gfx
