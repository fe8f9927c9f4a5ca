#pragma once

// Whole-program runs for the tests: a temporary folder tree with a program folder, Lumora's
// workshop cache, videos and previews on disk, and the program itself started on the headless
// display with a recording shell, from that program folder.

#include "platform/files/testing/temporary_folder.h"
#include "platform/gfx/geometry.h"
#include "platform/runtime/testing/test_application.h"
#include "platform/text/text.h"
#include "tools/make_demo/workshop_folder.h"
#include "windows/video_list.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace program_tests {

namespace fs = std::filesystem;

using files::testing::TemporaryFolder;

// Writes a cache of `items` at `cache_file`.
void write_cache(const fs::path& cache_file, const std::vector<demo::WorkshopItem>& items);

// The remembered-path file beside the program, as this system names it.
fs::path remembered_path_file(const fs::path& program_folder);
void write_remembered_path(const fs::path& program_folder, std::string_view content);
// Its content; nothing when there is no such file.
std::optional<std::string> read_remembered_path(const fs::path& program_folder);

struct RunOptions {
    // Replaces the loading window's label with one that records every caption written to it.
    bool record_progress = false;
    // Holds the loader inside the catalogue (after progress text 1) until release_loader().
    bool hold_loader = false;
};

class ProgramRun {
public:
    explicit ProgramRun(const fs::path& program_folder, RunOptions options = {});
    ~ProgramRun();

    runtime::testing::TestApplication& app() { return *m_app; }
    display::HeadlessDriver& display() { return m_app->display(); }

    // The loader has shown the main window.
    bool wait_until_shown();
    bool wait_until_held();
    void release_loader();

    bool main_window_visible() const;
    bool loading_window_loaded() const;
    std::vector<text::Text> recorded_progress() const;

    int item_count() const;
    text::Text item_text(int item, windows::ItemElement element) const;
    std::int32_t item_value(int item, windows::ItemElement element) const;
    bool item_element_visible(int item, windows::ItemElement element) const;
    // The centre of the element of the item, in the main window's client coordinates.
    gfx::Point element_point(int item, windows::ItemElement element) const;

private:
    std::unique_ptr<runtime::testing::TestApplication> m_app;
};

} // namespace program_tests
