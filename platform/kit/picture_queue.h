#pragma once

// Pictures for an image group, prepared ahead on a pool of threads and handed out in order.
//
// Filling a list costs little besides its pictures, and decoding those is independent work, so a
// pool of threads reads and prepares the files (GroupphotoEx::prepare) in list order while the
// filler takes them one by one, waiting only for a picture not yet done. Every picture comes out
// as a one-at-a-time load would have made it, whatever the number of threads: the decode budget
// is shared, and a decode crowded out by the others runs again alone.
//
// The threads hold only what the queue owns (the paths, the size, the results), never the group
// or the caller's data, so an end of the program while they run finds nothing of its own in use.

#include "platform/files/file_io.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/text/text.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kit {

class PictureQueue {
public:
    // Starts preparing the files at `paths` for pictures of `size` on `threads` threads (none:
    // take() prepares each picture itself); a file larger than `max_file_bytes` gives no
    // picture.
    PictureQueue(std::vector<text::Text> paths, gfx::Size size, std::size_t max_file_bytes,
                 int threads);
    // Stops at the files in hand and waits for them.
    ~PictureQueue();
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // The picture of paths[index], waiting until it is prepared; nothing for a file that is
    // missing, too large or not a picture. Each index is taken once.
    std::optional<gfx::Bitmap> take(std::size_t index);

    // As many threads as the machine has cores, at most 8: more gave nothing measurable.
    static int default_threads();

private:
    struct Slot {
        bool done = false;
        std::optional<gfx::Bitmap> picture;
    };
    void prepare_all();
    std::optional<gfx::Bitmap> prepare(std::size_t index, files::ReadBuffer& buffer) const;

    const std::vector<text::Text> m_paths;
    const gfx::Size m_size;
    const std::size_t m_max_file_bytes;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_prepared;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_threads;
    files::ReadBuffer m_own_buffer; // take()'s, without threads
};

} // namespace kit
