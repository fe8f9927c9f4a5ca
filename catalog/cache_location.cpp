/*
 * Gives the loader the cache path: a remembered path file beside the program takes precedence, and
 * only when it is absent is the run directory inspected. The derived path is the run directory cut
 * before its first "Steam" plus a fixed tail under steamapps, and it is written back so that later
 * runs read it instead. A run directory without "\Steam" in it ends the program after an error
 * box.
 */
#include "catalog/cache_location.h"

#include "forms/ids.h"
#include "platform/files/file_io.h"
#include "platform/files/run_directory.h"
#include "platform/runtime/runtime.h"

namespace catalog {
namespace {

constexpr std::string_view remembered_path_file_name = "\\lumora\xC2\xB7\xBE\xB6.txt"; // 路径
constexpr std::string_view steam_cache_tail =
    "Steam\\steamapps\\common\\lumora\\bin\\workshopcache.json";
constexpr std::string_view outside_steam_message =
    "\xC7\xEB\xB0\xD1\xB1\xBE\xB3\xCC\xD0\xF2\xB7\xC5\xD6\xC1" // 请把本程序放至
    "steam"
    "\xC4\xBF\xC2\xBC\xCF\xC2\xD4\xCB\xD0\xD0"; // 目录下运行

text::Text remembered_path_file() {
    return files::run_directory() + text::Text(remembered_path_file_name);
}

text::Text read_remembered_path() {
    return text::to_text(files::read_file(remembered_path_file()));
}

// Nothing is written here: a later run started from inside the Steam folder derives the path.
[[noreturn]] void end_outside_steam() {
    if (runtime::is_window_loaded(forms::LoadingWindow))
        runtime::destroy_window(forms::LoadingWindow);
    runtime::message_box(outside_steam_message,
                         runtime::message_box_ok | runtime::message_box_error);
    runtime::end_program(0);
}

text::Text derive_cache_path(std::string_view program_folder) {
    // For a run directory "D:\Steam\bin", text_before gives "D:\", so the path becomes
    // "D:\Steam\steamapps\common\lumora\bin\workshopcache.json".
    return text_before(program_folder, "Steam") + text::Text(steam_cache_tail);
}

void remember_cache_path(std::string_view cache_path) {
    files::write_file(remembered_path_file(), text::to_byteset(cache_path));
}

} // namespace

text::Text locate_workshop_cache() {
    // The remembered content is returned as read, without checking that a cache lies at that path.
    if (files::file_exists(remembered_path_file()))
        return read_remembered_path();
    text::Text program_folder = files::run_directory();
    if (text::find_text(program_folder, "\\Steam") == text::not_found)
        end_outside_steam();
    text::Text cache_path = derive_cache_path(program_folder);
    remember_cache_path(cache_path);
    return cache_path;
}

text::Text text_before(std::string_view text, std::string_view sought, int start,
                       bool case_insensitive) {
    if (start <= 0)
        start = 1;
    int found = text::find_text(text, sought, start, case_insensitive);
    if (found == text::not_found)
        return {};
    // find_text answers 1-based, so a match at 4 keeps the first 3 bytes.
    return text::left_text(text, found - 1);
}

} // namespace catalog
