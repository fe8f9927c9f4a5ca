#include "catalog/video_catalogue.h"

#include "catalog/cache_items.h"
#include "catalog/cache_text_decoding.h"
#include "catalog/file_times.h"
#include "platform/files/file_io.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace catalog {

std::vector<VideoEntry> g_video_entries;

namespace {

constexpr std::string_view video_extension = ".mp4";

// The one increasing scale of the sort: below 0 a date's whole part counts days backwards while
// its fraction counts the time of day forwards, so -1.75 (1899-12-29 18:00) maps to -0.25.
double sort_key(text::DateTime time) {
    double clamped = std::clamp(time, text::min_datetime, text::max_datetime);
    return clamped < 0 ? 2 * std::trunc(clamped) - clamped : clamped;
}

} // namespace

void release_video_entries() {
    std::vector<VideoEntry>().swap(g_video_entries);
}

void build_video_catalogue(std::string_view cache_path) {
    auto cache_text = std::make_shared<const text::Text>(
        decode_cache_text(files::read_text_file(cache_path), true));
    std::vector<std::string_view> items = split_cache_items(*cache_text);
    release_video_entries();
    ItemValueReader reader(*cache_text);
    VideoEntry record;
    text::Text file_path;
    text::Text time_text;
    for (std::string_view item : items) {
        ItemValues values = reader.read(item);
        record.title = text::SharedText(cache_text, values.title);
        record.size_label = text::SharedText(cache_text, values.size_label);
        record.file_path = text::SharedText(cache_text, values.file_path);
        record.preview_path = text::SharedText(cache_text, values.preview_path);
        // Cleared for every item: a file that cannot be opened leaves the text as it was.
        time_text.clear();
        file_path = record.file_path; // the file functions take a text that ends in a zero byte
        get_file_times(file_path, &time_text);
        record.created_at = text::text_to_datetime(time_text);
        if (text::find_text(record.file_path, video_extension) > 0)
            g_video_entries.push_back(record);
    }
}

// A stable sort on the key, newest first, gives exactly the order of repeated passes that
// exchange neighbours whose first is strictly older: those never reorder equal keys either.
void sort_video_entries() {
    std::stable_sort(g_video_entries.begin(), g_video_entries.end(),
                     [](const VideoEntry& a, const VideoEntry& b) {
                         return sort_key(a.created_at) > sort_key(b.created_at);
                     });
}

} // namespace catalog
