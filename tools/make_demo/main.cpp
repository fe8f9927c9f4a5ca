// make_demo: writes a demo Steam folder with Lumora's workshop cache, videos and previews, so
// the program can be run on something real. Prints the program folder to run it from.
//
//     make_demo [--items N] [--seconds N] FOLDER

#include "tools/make_demo/workshop_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Only a folder that this tool made is ever removed.
constexpr const char* marker_name = ".korvane-demo";

int usage() {
    std::fprintf(stderr, "usage: make_demo [--items N] [--seconds N] FOLDER\n");
    return 2;
}

bool clear_previous_demo(const fs::path& steam_folder) {
    if (!fs::exists(steam_folder))
        return true;
    if (!fs::exists(steam_folder / marker_name)) {
        std::fprintf(stderr, "make_demo: %s exists and is not a demo; leaving it alone\n",
                     steam_folder.string().c_str());
        return false;
    }
    fs::remove_all(steam_folder);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    demo::DemoOptions options;
    fs::path root;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if ((argument == "--items" || argument == "--seconds") && i + 1 < argc) {
            int value = std::atoi(argv[++i]);
            (argument == "--items" ? options.item_count : options.creation_seconds) = value;
        } else if (root.empty() && !argument.starts_with("--")) {
            root = argument;
        } else {
            return usage();
        }
    }
    if (root.empty() || options.item_count < 0)
        return usage();
    if (!clear_previous_demo(fs::absolute(root) / "Steam"))
        return 1;
    demo::DemoFolder demo = demo::make_demo_steam(root, options);
    demo::write_bytes(demo.steam_folder / marker_name, "");
    std::printf("%s\n", demo.program_folder.string().c_str());
    return 0;
}
