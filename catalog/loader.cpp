#include "catalog/loader.h"

#include "catalog/cache_location.h"
#include "catalog/video_catalogue.h"
#include "forms/ids.h"
#include "platform/runtime/label.h"
#include "platform/runtime/runtime.h"
#include "windows/video_list.h"

#include <string_view>

namespace catalog {

std::atomic<runtime::ThreadHandle> g_loader_thread{0};

namespace {

constexpr std::string_view progress_reading = "\xD5\xFD\xD4\xDA\xB4\xD3\xC4\xDA\xB4\xE6\xD6\xD0\xB6"
                                              "\xC1\xCE\xC4\xBC\xFE...1"; // 正在从内存中读文件
constexpr std::string_view progress_sorting =
    "\xD5\xFD\xD4\xDA\xB0\xB4\xCA\xB1\xBC\xE4\xC5\xC5\xD0\xF2...2"; // 正在按时间排序
constexpr std::string_view progress_filling =
    "\xD5\xFD\xD4\xDA\xBB\xE6\xD6\xC6\xCF\xD4\xCA\xBE\xB4\xB0\xBF\xDA...3"; // 正在绘制显示窗口
constexpr std::string_view progress_showing =
    "\xD5\xFD\xD4\xDA\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA...4"; // 正在载入窗口

// A control of a window that is no longer loaded ignores writes, so once the user has closed the
// loading window the remaining texts are dropped; the test and the write are one step.
void write_progress(std::string_view progress) {
    runtime::write_unit_property(forms::LoadingWindow, forms::progress_label,
                                 runtime::LabelProperty::caption, text::Text(progress));
}

void close_loading_window() {
    if (runtime::is_window_loaded(forms::LoadingWindow))
        runtime::destroy_window(forms::LoadingWindow);
}

// A handle still 0 (the worker got here before its starter stored it) fails both calls, and the
// loader goes on.
void release_own_thread_handle() {
    if (!runtime::close_thread_handle(g_loader_thread))
        runtime::terminate_thread(g_loader_thread);
}

void show_main_window() {
    runtime::write_unit_property(forms::MainWindow, runtime::ControlId::window,
                                 runtime::CommonProperty::visible, 1);
}

} // namespace

void loader_thread_entry(std::intptr_t) {
    load_video_list();
}

void load_video_list() {
    write_progress(progress_reading);
    text::Text cache_path = locate_workshop_cache();
    windows::define_item_elements();
    build_video_catalogue(cache_path);
    write_progress(progress_sorting);
    sort_video_entries();
    write_progress(progress_filling);
    windows::fill_video_list();
    write_progress(progress_showing);
    windows::refresh_video_list();
    close_loading_window();
    release_own_thread_handle();
    show_main_window();
}

} // namespace catalog
