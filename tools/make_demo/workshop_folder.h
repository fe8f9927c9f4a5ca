#pragma once

// A Steam folder as Lumora leaves it, made on disk for demos, whole-program tests and the
// loader benchmark: the workshop cache "steamapps/common/lumora/bin/workshopcache.json" with
// its items, the video files and their preview pictures, and a program folder to run from.

#include "platform/gfx/bitmap.h"
#include "platform/text/text.h"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace demo {

// One item of the cache, each value exactly as the cache spells it (UTF-8, possibly
// percent-encoded; paths as cache_spelling() gives them).
struct WorkshopItem {
    std::string title;
    std::string size_label;
    std::string file;
    std::string preview;
};

// The cache text: one object per item from "authorsteamid" to "youtube", each value followed by
// a double quote and a comma as Lumora writes them.
std::string workshop_cache_text(std::span<const WorkshopItem> items);

// Where Lumora keeps its cache inside a Steam folder.
std::filesystem::path lumora_cache_path(const std::filesystem::path& steam_folder);

// A file of this system as the cache names it: "Z:" and the absolute path, forward slashes.
std::string cache_spelling(const std::filesystem::path& native_path);

// Every byte as "%XX", the way some titles reach the cache.
std::string percent_encoded(std::string_view utf8);

// A preview as Lumora's items have them: a diagonal two-hue gradient with a few discs (moved
// along by `frame`) and the title; optionally with transparent rounded corners.
gfx::Bitmap preview_picture(gfx::Size size, int seed, std::string_view title_utf8, int frame = 0,
                            bool rounded_alpha = false);

bool write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool write_bytes(const std::filesystem::path& path, std::string_view bytes);

struct DemoOptions {
    int item_count = 200;
    // The video files are created over this many distinct seconds, so that sorting by creation
    // time shows.
    int creation_seconds = 4;
};

struct DemoFolder {
    std::filesystem::path steam_folder;
    std::filesystem::path program_folder;
    std::vector<WorkshopItem> items;
};

// Makes `root`/Steam with the cache, the videos, the previews (JPEG, PNG and animated GIF of
// several sizes, a few missing or corrupt) and an empty program folder "Tool".
DemoFolder make_demo_steam(const std::filesystem::path& root, const DemoOptions& options);

} // namespace demo
