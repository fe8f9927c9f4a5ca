/*
 * Workers claim path indexes from a shared atomic counter, prepare each picture with their own
 * read buffer, and store it in that index's slot under the mutex, waking any take() that waits.
 * With no threads, take() prepares the picture on the caller's thread with the queue's own buffer.
 * The destructor pushes the counter past the end, so workers stop after the file in hand, and then
 * joins them.
 */
#include "platform/kit/picture_queue.h"

#include "platform/kit/groupphoto_ex.h"

#include <algorithm>
#include <system_error>

namespace kit {

PictureQueue::PictureQueue(std::vector<text::Text> paths, gfx::Size size,
                           std::size_t max_file_bytes, int threads)
    : m_paths(std::move(paths)), m_size(size), m_max_file_bytes(max_file_bytes),
      m_slots(m_paths.size()) {
    // Never more threads than files, and at most 64; a negative request starts none.
    int wanted = std::clamp(threads, 0, int(std::min<std::size_t>(m_paths.size(), 64)));
    // A thread that cannot be started leaves its share to the others, or to take() itself.
    try {
        for (int i = 0; i < wanted; ++i)
            m_threads.emplace_back([this] { prepare_all(); });
    } catch (const std::system_error&) {
    }
}

PictureQueue::~PictureQueue() {
    // Every later fetch_add now lands at or past the end, so each worker returns after its current
    // file.
    m_next.store(m_paths.size());
    for (std::thread& thread : m_threads)
        thread.join();
}

std::optional<gfx::Bitmap> PictureQueue::take(std::size_t index) {
    if (index >= m_slots.size())
        return std::nullopt;
    if (m_threads.empty())
        return prepare(index, m_own_buffer);
    std::unique_lock lock(m_mutex);
    // The predicate covers a notify that came before the wait, as well as spurious wakeups.
    m_prepared.wait(lock, [&] { return m_slots[index].done; });
    return std::move(m_slots[index].picture);
}

int PictureQueue::default_threads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void PictureQueue::prepare_all() {
    files::ReadBuffer buffer;
    for (;;) {
        std::size_t index = m_next.fetch_add(1);
        if (index >= m_paths.size())
            return;
        std::optional<gfx::Bitmap> picture = prepare(index, buffer);
        {
            std::lock_guard lock(m_mutex);
            // done and the picture change under one lock, so a waiter that sees done also sees the
            // picture.
            m_slots[index].done = true;
            m_slots[index].picture = std::move(picture);
        }
        m_prepared.notify_all();
    }
}

std::optional<gfx::Bitmap> PictureQueue::prepare(std::size_t index,
                                                 files::ReadBuffer& buffer) const {
    return GroupphotoEx::prepare(files::read_file(m_paths[index], buffer, m_max_file_bytes),
                                 m_size);
}

} // namespace kit
