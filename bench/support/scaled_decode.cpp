/*
 * Decodes a JPEG held in memory with libjpeg at one-eighth DCT scale, straight into a four-byte
 * BGRA buffer, one scanline at a time.
 */
#include "bench/support/scaled_decode.h"

#include <cstdio>
#include <jpeglib.h>

namespace bench {

void scaled_decode(std::span<const std::uint8_t> jpeg, std::vector<unsigned char>& pixels) {
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    // Sized from the scaled output: a 1920 by 1080 picture gives 240 by 135, or 129,600 bytes.
    pixels.resize(std::size_t(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        // Each scanline is written at its own row, scanline times width times 4 bytes in.
        JSAMPROW row = pixels.data() + std::size_t(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace bench
