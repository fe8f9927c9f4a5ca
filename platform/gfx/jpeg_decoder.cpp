#include "platform/gfx/jpeg_decoder.h"

#include "platform/gfx/picture_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <new>

namespace gfx {

namespace {

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

struct JpegRequest {
    const unsigned char* data;
    unsigned long size;
    int target_width;
    int target_height;
};

// Receives the picture once its output size is known; kept outside the frame that the
// error handler may jump out of.
struct JpegOutput {
    std::optional<Bitmap> bitmap;
};

void on_error(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void on_message(j_common_ptr, int) {}

void on_output_message(j_common_ptr) {}

// Called between scans: a progressive picture with very many scans costs a full pass each.
void on_progress(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > max_jpeg_scans)
        info->err->error_exit(info);
}

unsigned char* allocate_picture(JpegOutput* output, JDIMENSION width, JDIMENSION height) {
    try {
        output->bitmap = Bitmap::create({int(width), int(height)});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return output->bitmap ? reinterpret_cast<unsigned char*>(output->bitmap->data()) : nullptr;
}

bool acceptable_size(JDIMENSION width, JDIMENSION height) {
    return width > 0 && height > 0 && width <= JDIMENSION(Bitmap::max_side) &&
           height <= JDIMENSION(Bitmap::max_side) &&
           static_cast<long long>(width) * height <= Bitmap::max_pixels;
}

// The one function that holds libjpeg's jump buffer; its locals are plain C values.
bool read_jpeg(const JpegRequest* request, JpegOutput* output) {
    jpeg_decompress_struct info;
    JpegErrorManager error;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = on_error;
    error.manager.emit_message = on_message;
    error.manager.output_message = on_output_message;
    info.mem = nullptr;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = on_progress;
    info.progress = &progress;
    jpeg_mem_src(&info, request->data, request->size);
    jpeg_read_header(&info, TRUE);
    if (!acceptable_size(info.image_width, info.image_height) ||
        info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = jpeg_scale_denominator({int(info.image_width), int(info.image_height)},
                                              {request->target_width, request->target_height});
    jpeg_calc_output_dimensions(&info);
    unsigned char* pixels = allocate_picture(output, info.output_width, info.output_height);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Coefficient buffers of progressive pictures are held in the library's virtual arrays;
    // with no backing store, going past this budget is an error rather than more memory.
    info.mem->max_memory_to_use =
        long(max_decode_bytes - std::size_t(info.output_width) * info.output_height * 4);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t(info.output_scanline) * info.output_width * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
    }
    bool complete = info.output_scanline == info.output_height;
    jpeg_destroy_decompress(&info);
    return complete;
}

} // namespace

int jpeg_scale_denominator(Size size, Size target) {
    if (target.width <= 0 || target.height <= 0)
        return 1;
    int denominator = 1;
    while (denominator < 8) {
        int next = denominator * 2;
        int width = (size.width + next - 1) / next;
        int height = (size.height + next - 1) / next;
        if (width < target.width || height < target.height)
            break;
        denominator = next;
    }
    return denominator;
}

std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, Size target) {
    if (bytes.empty())
        return std::nullopt;
    JpegRequest request{bytes.data(), static_cast<unsigned long>(bytes.size()), target.width,
                        target.height};
    JpegOutput output;
    if (!read_jpeg(&request, &output))
        return std::nullopt;
    return std::move(output.bitmap);
}

} // namespace gfx
