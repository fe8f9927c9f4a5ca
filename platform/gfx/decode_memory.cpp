/*
 * Keeps the shared decode budget as one atomic byte count, plus a gate that lets a decode run
 * beside others or alone. A DecodeMemory adds to the count through take() and subtracts through
 * give_back() and its destructor, so the count is the sum of what every live DecodeMemory holds.
 * DecodeTurn enters the gate in its constructor and leaves it in its destructor.
 */
#include "platform/gfx/decode_memory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <utility>

namespace gfx {

namespace {

// Decodes run side by side or, after a crowded failure, one alone. A decode waiting to run alone
// keeps new ones from starting, so it cannot be starved.
class DecodeGate {
public:
    void enter_shared() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_alone && m_waiting_alone == 0; });
        ++m_shared;
    }
    void leave_shared() {
        std::lock_guard lock(m_mutex);
        // Only the last shared decode to leave can let a waiting alone decode in, so waiters are
        // woken only then.
        if (--m_shared == 0)
            m_changed.notify_all();
    }
    void enter_alone() {
        std::unique_lock lock(m_mutex);
        // Counted before waiting, so enter_shared() holds back new decodes while this one waits
        // for the running ones to leave.
        ++m_waiting_alone;
        m_changed.wait(lock, [this] { return !m_alone && m_shared == 0; });
        --m_waiting_alone;
        m_alone = true;
    }
    void leave_alone() {
        std::lock_guard lock(m_mutex);
        m_alone = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_shared = 0;
    int m_waiting_alone = 0;
    bool m_alone = false;
};

// Never destroyed: decodes on other threads may still run while the process exits.
DecodeGate& gate() {
    static DecodeGate* instance = new DecodeGate();
    return *instance;
}

std::atomic<std::size_t> g_in_flight{0};

bool take_shared(std::size_t bytes) {
    std::size_t now = g_in_flight.load(std::memory_order_relaxed);
    // On a lost race compare_exchange_weak reloads now, and the check runs again against the fresh
    // count.
    do {
        // The check subtracts rather than forming now + bytes; the count never exceeds
        // max_decode_bytes, so the subtraction cannot wrap. With 200 MiB in flight, a take of 100
        // MiB fails because 100 > 56.
        if (bytes > max_decode_bytes - now)
            return false;
    } while (!g_in_flight.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
    return true;
}

} // namespace

DecodeMemory::~DecodeMemory() {
    g_in_flight.fetch_sub(m_held, std::memory_order_relaxed);
}

bool DecodeMemory::take(std::size_t bytes) {
    if (bytes > max_decode_bytes - m_held)
        return false;
    if (!take_shared(bytes)) {
        m_crowded = true;
        return false;
    }
    m_held += bytes;
    return true;
}

void DecodeMemory::give_back(std::size_t bytes) {
    // Clamped so that a decode never subtracts more from the shared count than it added.
    bytes = std::min(bytes, m_held);
    m_held -= bytes;
    g_in_flight.fetch_sub(bytes, std::memory_order_relaxed);
}

std::optional<Bitmap> DecodeMemory::bitmap_for_overwrite(Size size) {
    if (!Bitmap::allows(size) || !take(std::size_t(size.width) * size.height * 4))
        return std::nullopt;
    try {
        if (m_spare) {
            auto recycled = std::exchange(*std::exchange(m_spare, nullptr), std::nullopt);
            if (recycled)
                return Bitmap::create_for_overwrite(size, std::move(*recycled));
        }
        return Bitmap::create_for_overwrite(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

DecodeTurn::DecodeTurn(bool alone) : m_alone(alone) {
    if (alone)
        gate().enter_alone();
    else
        gate().enter_shared();
}

DecodeTurn::~DecodeTurn() {
    if (m_alone)
        gate().leave_alone();
    else
        gate().leave_shared();
}

std::size_t decode_bytes_in_flight() {
    return g_in_flight.load(std::memory_order_relaxed);
}

} // namespace gfx
