// preview-dump FILE OUT.png: reads FILE as the program reads a preview (its path spelt the
// program's way, one read), loads the bytes into a 106 x 106 image group and writes the bitmap
// the group gives as a PNG. Exit status 1 when the group refuses the bytes (or OUT.png cannot be
// written), 2 for bad arguments.

#include "platform/files/file_io.h"
#include "platform/files/program_path.h"
#include "platform/gfx/png_encoder.h"
#include "platform/kit/groupphoto_ex.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int preview_side = 106;

namespace fs = std::filesystem;

bool write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The arguments as the system gives them (UTF-16 on Windows), the program's name first.
int run(const std::vector<fs::path>& argv) {
    if (argv.size() != 3) {
        std::fprintf(stderr, "usage: preview-dump FILE OUT.png\n");
        return 2;
    }
    kit::GroupphotoEx* group = nullptr;
    kit::exui_leichushihua_GroupphotoEx(group);
    kit::exui_chuangjian_GroupphotoEx(group, preview_side, preview_side);
    int number = kit::exui_zairuweitucongzijieji_GroupphotoEx(
        group, files::read_file(files::program_path(argv[1]).value_or(text::Text())));
    const gfx::Bitmap* bitmap = kit::exui_quweitujubing_GroupphotoEx(group, number).resolve();
    int status = 0;
    if (number == -1 || !bitmap) {
        std::fprintf(stderr, "preview-dump: %s is no picture the image group reads\n",
                     argv[1].string().c_str());
        status = 1;
    } else if (!write_bytes(argv[2], gfx::encode_png(*bitmap))) {
        std::fprintf(stderr, "preview-dump: cannot write %s\n", argv[2].string().c_str());
        status = 1;
    }
    kit::exui_leixiaohui_GroupphotoEx(group);
    return status;
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return run({argv, argv + argc});
}
#else
int main(int argc, char** argv) {
    return run({argv, argv + argc});
}
#endif
