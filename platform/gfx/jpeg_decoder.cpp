#include "platform/gfx/jpeg_decoder.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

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
    DecodeMemory* memory;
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
    output->bitmap = output->memory->bitmap_for_overwrite({int(width), int(height)});
    return output->bitmap ? reinterpret_cast<unsigned char*>(output->bitmap->data()) : nullptr;
}

bool acceptable_size(JDIMENSION width, JDIMENSION height) {
    return width <= JDIMENSION(Bitmap::max_side) && height <= JDIMENSION(Bitmap::max_side) &&
           Bitmap::allows({int(width), int(height)});
}

long round_up(long value, long step) {
    return (value + step - 1) / step * step;
}

// What the library may allocate for a picture: a picture of several scans keeps every
// coefficient of every component (two bytes each) until its last scan; the rest is rows and
// tables, a few rows of blocks across the picture at most.
std::size_t library_bytes(j_decompress_ptr info) {
    std::size_t bytes = std::size_t(1) << 20;
    bytes += std::size_t(64) * info->image_width * std::size_t(info->num_components);
    if (!jpeg_has_multiple_scans(info))
        return bytes;
    for (int c = 0; c < info->num_components; ++c) {
        const jpeg_component_info& component = info->comp_info[c];
        bytes += std::size_t(round_up(long(component.width_in_blocks), component.h_samp_factor)) *
                 std::size_t(round_up(long(component.height_in_blocks), component.v_samp_factor)) *
                 sizeof(JBLOCK);
    }
    return bytes;
}

bool is_ink(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Print pictures store ink amounts; the Adobe marker's writers store them inverted (0 is full
// ink). Each colour is what its ink and the black ink leave of white.
void ink_to_bgra(unsigned char* row, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, row += 4) {
        unsigned free_of[4];
        for (int i = 0; i < 4; ++i)
            free_of[i] = inverted ? row[i] : 255u - row[i];
        unsigned k = free_of[3];
        row[0] = static_cast<unsigned char>((free_of[2] * k + 127) / 255); // blue: no yellow
        row[1] = static_cast<unsigned char>((free_of[1] * k + 127) / 255); // green: no magenta
        row[2] = static_cast<unsigned char>((free_of[0] * k + 127) / 255); // red: no cyan
        row[3] = 255;
    }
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
    bool ink = is_ink(info.jpeg_color_space);
    bool inverted = info.saw_Adobe_marker;
    if (!acceptable_size(info.image_width, info.image_height) ||
        !output->memory->take(library_bytes(&info))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Coefficient buffers of progressive pictures are held in the library's virtual arrays;
    // with no backing store, going past this budget is an error rather than more memory.
    info.mem->max_memory_to_use = long(library_bytes(&info));
    info.out_color_space = ink ? JCS_CMYK : JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = jpeg_scale_denominator({int(info.image_width), int(info.image_height)},
                                              {request->target_width, request->target_height});
    jpeg_calc_output_dimensions(&info);
    unsigned char* pixels = allocate_picture(output, info.output_width, info.output_height);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + std::size_t(info.output_scanline) * info.output_width * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
        if (ink)
            ink_to_bgra(row, info.output_width, inverted);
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

std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, Size target,
                                  DecodeMemory& memory) {
    if (bytes.empty() || bytes.size() > ULONG_MAX)
        return std::nullopt;
    JpegRequest request{bytes.data(), static_cast<unsigned long>(bytes.size()), target.width,
                        target.height};
    JpegOutput output{&memory, std::nullopt};
    if (!read_jpeg(&request, &output))
        return std::nullopt;
    return std::move(output.bitmap);
}

std::optional<Bitmap> decode_jpeg(std::span<const std::uint8_t> bytes, Size target) {
    return decode_within_budget(
        [&](DecodeMemory& memory) { return decode_jpeg(bytes, target, memory); });
}

} // namespace gfx
