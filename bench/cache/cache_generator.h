#pragma once

// Generates workshop caches like Lumora's: items with percent-encoded Chinese titles, long
// descriptions and Windows-style paths of video files that it creates in a folder of its own.

#include "platform/files/testing/temporary_folder.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace bench {

struct CacheShape {
    int items = 4000;
    // Every item has "youtube"; otherwise only the last one does, so that every item runs on to
    // the end of the cache.
    bool youtube_in_every_item = true;
    // English titles and descriptions only: no byte of 0x80 or above anywhere in the cache.
    bool ascii_only = false;
};

class GeneratedCache {
public:
    explicit GeneratedCache(CacheShape shape);

    const std::string& text() const { return m_text; }
    // The cache file's path as the program names it.
    const std::string& windows_path() const { return m_windows_path; }

private:
    files::testing::TemporaryFolder m_folder;
    std::string m_text;
    std::string m_windows_path;
};

} // namespace bench
