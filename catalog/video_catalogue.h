#pragma once

// The video catalogue: one entry for every workshop cache item whose video path contains ".mp4",
// in the global g_video_entries, ordered by the video file's local creation time, newest first.
//
// The loader's worker thread builds and sorts it while nobody else touches it; start-up creates
// it empty and the program's end releases it (release_video_entries in both places).

#include "platform/text/datetime.h"
#include "platform/text/shared_text.h"

#include <string_view>
#include <vector>

namespace catalog {

// The four texts are views into the decoded cache, which they keep alive: items of the cache may
// overlap, and entries that share their values then share their bytes instead of each copying
// them, so the catalogue takes memory in proportion to the cache, not to its overlaps.
struct VideoEntry {
    text::SharedText title;
    text::SharedText file_path;
    text::SharedText preview_path;
    text::SharedText size_label;
    text::DateTime created_at = 0; // local creation time to the second; always finite
};

extern std::vector<VideoEntry> g_video_entries;

// Empties g_video_entries and frees its storage.
void release_video_entries();

// Reads the cache at `cache_path` (a Windows-style code page 936 path), decodes and splits it,
// takes each item's title, size label, file and preview paths and its video file's creation
// time, and makes g_video_entries the ".mp4" items in cache order. A missing or unreadable cache
// gives an empty catalogue. An item whose video file cannot be opened gets the minimum date, so
// it sorts last (it never inherits the time of the item before it).
void build_video_catalogue(std::string_view cache_path);

// Orders g_video_entries newest first; equal times keep their order. Times are clamped to the
// date range, and times before 1899-12-30 (whose fraction counts forward within a day counted
// backward) are put on the same increasing scale as the others.
void sort_video_entries();

} // namespace catalog
