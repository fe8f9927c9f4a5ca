// make-pictures OUT_DIR: draws the forms' pictures, writes each as a file into OUT_DIR, and
// writes embedded_pictures.cpp there, which carries them all into the program. The output
// depends on nothing but this program and the kit's drawing of its own skins, so every build
// makes the same bytes.

#include "app_icon.h"
#include "control_buttons.h"
#include "embedding.h"
#include "platform/gfx/png_encoder.h"
#include "platform/kit/builtin_skins.h"
#include "progress_animation.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using make_pictures::NamedFile;

void add_pngs(std::vector<NamedFile>& files, const std::string& prefix,
              const std::vector<gfx::Bitmap>& pictures, const std::vector<std::string>& suffixes) {
    for (std::size_t i = 0; i < pictures.size(); ++i)
        files.push_back({prefix + suffixes[i] + ".png", gfx::encode_png(pictures[i])});
}

// The pictures of a skin's states that it has, in state order.
void add_skin(std::vector<NamedFile>& files, const std::string& prefix, const kit::StateSkin& skin,
              const std::vector<std::string>& suffixes) {
    for (std::size_t i = 0; i < suffixes.size(); ++i)
        files.push_back({prefix + suffixes[i] + ".png", gfx::encode_png(*skin.pictures[i])});
}

std::vector<NamedFile> all_pictures() {
    const std::vector<std::string> states{"normal", "hot", "pressed", "disabled"};
    std::vector<NamedFile> files;
    // The kit's own skins, so that the forms carry exactly what the kit draws by default.
    add_skin(files, "default_window_skin", *kit::builtin_window_skin(), {""});
    add_skin(files, "default_button_", *kit::builtin_button_skin(), states);
    const kit::ListSkin& list = *kit::builtin_list_skin();
    add_skin(files, "video_list_bar_", list.scroll_bar, {"normal", "hot"});
    add_skin(files, "video_list_up_", list.up_arrow, {"normal", "hot", "pressed"});
    add_skin(files, "video_list_down_", list.down_arrow, {"normal", "hot", "pressed"});
    auto buttons = make_pictures::control_button_pictures();
    std::vector<std::string> button_names;
    for (const char* glyph : {"minimise", "maximise", "close"})
        for (const auto& state : states)
            button_names.push_back(std::string(glyph) + "_" + state);
    add_pngs(files, "control_button_", buttons, button_names);
    files.push_back({"app_icon.ico", make_pictures::app_icon()});
    files.push_back({"progress.gif", make_pictures::progress_gif()});
    return files;
}

bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out_dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    std::vector<NamedFile> files = all_pictures();
    for (const NamedFile& file : files) {
        if (file.bytes.empty() ||
            !write_file(out_dir / file.name, file.bytes.data(), file.bytes.size())) {
            std::fprintf(stderr, "make-pictures: cannot make %s\n", file.name.c_str());
            return 1;
        }
    }
    std::string source = make_pictures::embedding_source(files);
    if (!write_file(out_dir / "embedded_pictures.cpp", source.data(), source.size())) {
        std::fprintf(stderr, "make-pictures: cannot write the embedded pictures\n");
        return 1;
    }
    return 0;
}
