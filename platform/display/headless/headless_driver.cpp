/*
 * Implements the display driver in memory for tests: windows are records kept under handles, and
 * nothing is drawn on a screen. One mutex guards all state, and one condition variable wakes every
 * kind of waiter. Injected input, system changes, activation notices and timer runs become queued
 * tasks. Those tasks run with the mutex released, on whichever thread is inside run,
 * dispatch_pending or a modal message box. Timers follow a virtual clock that moves only through
 * advance_clock. A message box blocks its caller until the harness answers it or the driver is
 * destroyed.
 */
#include "platform/display/headless/headless_driver.h"

#include "platform/display/nearest_monitor.h"
#include "platform/display/shape.h"
#include "platform/gfx/png_encoder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <limits>

namespace display {

// One window's record; presents counts calls to present, including those with nothing to copy.
struct HeadlessDriver::Window {
    HeadlessWindowInfo info;
    // Where a window manager puts the window back when it leaves maximised or minimised.
    gfx::Rect normal_outer;
    // Empty until the first present. After that it holds the last full frame, with damage copied
    // in.
    std::optional<gfx::Bitmap> surface;
    int presents = 0;
};

// due is the virtual time of the next tick. tick is shared so that fire_due_timers can call it
// unlocked even if the timer is stopped meanwhile.
struct HeadlessDriver::Timer {
    std::chrono::milliseconds interval;
    std::chrono::milliseconds due;
    std::shared_ptr<std::function<void()>> tick;
};

// Shared between the blocked caller and m_boxes; answer stays empty while the box is open.
struct HeadlessDriver::Box {
    MessageBoxRequest request;
    std::optional<MessageBoxAnswer> answer;
};

HeadlessDriver::HeadlessDriver() {
    // One monitor, whose work area leaves a 40-pixel strip free at the bottom.
    m_monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
}

HeadlessDriver::~HeadlessDriver() {
    // A thread still waiting in a box is let go before the driver disappears under it.
    Lock lock(m_mutex);
    for (auto& box : m_boxes)
        box->answer = MessageBoxAnswer::ok;
    m_boxes.clear();
    m_changed.notify_all();
    // Waiting matters because each caller's Leave still touches m_boxes and the counter after it
    // wakes.
    m_changed.wait(lock, [&] { return m_callers_in_boxes == 0; });
}

// --- Driver --------------------------------------------------------------------------------

void HeadlessDriver::set_listener(Listener* listener) {
    Lock lock(m_mutex);
    m_listener = listener;
    // Records the UI thread, so a message box opened on this thread runs a modal loop.
    m_ui_thread = std::this_thread::get_id();
}

WindowHandle HeadlessDriver::create_window(const WindowOptions& options) {
    Lock lock(m_mutex);
    auto window = std::make_unique<Window>();
    window->info.outer = options.outer;
    window->info.title = options.title;
    window->info.show_in_taskbar = options.show_in_taskbar;
    window->info.shape = options.shape;
    // Handles come from a counter and are never reused, so a stale handle finds nothing.
    WindowHandle handle = m_next_window++;
    m_windows[handle] = std::move(window);
    return handle;
}

void HeadlessDriver::destroy_window(WindowHandle window) {
    Lock lock(m_mutex);
    m_windows.erase(window);
}

void HeadlessDriver::show(WindowHandle window) {
    Lock lock(m_mutex);
    Window* w = find(window);
    // A second show does nothing and queues no activation notices.
    if (!w || w->info.visible)
        return;
    w->info.visible = true;
    // Like a window manager, the headless screen activates a window when it appears.
    for (auto& [handle, other] : m_windows) {
        bool active = handle == window;
        if (other->info.active == active)
            continue;
        other->info.active = active;
        WindowHandle h = handle;
        // Queued rather than called, since the mutex is held here; the listener hears of it when
        // the task runs.
        m_queue.push_back([this, h, active] {
            if (m_listener)
                m_listener->on_activation_changed(h, active);
        });
    }
    m_changed.notify_all();
}

void HeadlessDriver::hide(WindowHandle window) {
    Lock lock(m_mutex);
    if (Window* w = find(window)) {
        w->info.visible = false;
        // Unlike show, hide queues no activation notice.
        w->info.active = false;
    }
}

void HeadlessDriver::set_rect(WindowHandle window, gfx::Rect outer) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        w->info.outer = outer;
}

void HeadlessDriver::set_title(WindowHandle window, std::string_view utf8_title) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        w->info.title = std::string(utf8_title);
}

void HeadlessDriver::minimize(WindowHandle window) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        change_state(*w, WindowState::minimized);
}

void HeadlessDriver::maximize(WindowHandle window) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        change_state(*w, WindowState::maximized);
}

void HeadlessDriver::restore(WindowHandle window) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        change_state(*w, WindowState::normal);
}

void HeadlessDriver::activate(WindowHandle window) {
    Lock lock(m_mutex);
    // Sets the flags directly, without queuing any notice.
    for (auto& [handle, other] : m_windows)
        other->info.active = handle == window;
}

void HeadlessDriver::present(WindowHandle window, const gfx::Bitmap& surface, gfx::Rect damage) {
    Lock lock(m_mutex);
    Window* w = find(window);
    if (!w)
        return;
    ++w->presents;
    // On the first frame or after a size change, the whole bitmap is taken and the damage
    // rectangle is ignored.
    if (!w->surface || w->surface->size() != surface.size()) {
        w->surface = surface;
        return;
    }
    // Damage is clipped to the bitmap: {-10, 0, 20, 5} on a 100×50 frame copies columns 0 to 9 of
    // rows 0 to 4.
    gfx::Rect area = damage.intersected({0, 0, surface.width(), surface.height()});
    if (area.is_empty())
        return;
    // Scanlines hold 32-bit pixels, so the offset counts pixels and the byte count is the width
    // times 4.
    for (int y = area.top(); y < area.bottom(); ++y)
        std::memcpy(w->surface->scanline(y) + area.left(), surface.scanline(y) + area.left(),
                    std::size_t(area.width) * 4);
}

void HeadlessDriver::begin_move(WindowHandle window, gfx::Point screen_point) {
    Lock lock(m_mutex);
    // Only recorded, and the window does not move. The flag false marks a move, so the edge value
    // carries no meaning here.
    m_drag_requests.push_back({window, false, ResizeEdge::left, screen_point});
}

void HeadlessDriver::begin_resize(WindowHandle window, ResizeEdge edge, gfx::Point screen_point) {
    Lock lock(m_mutex);
    m_drag_requests.push_back({window, true, edge, screen_point});
}

void HeadlessDriver::set_cursor(WindowHandle window, Cursor cursor) {
    Lock lock(m_mutex);
    if (Window* w = find(window))
        w->info.cursor = cursor;
}

gfx::Size HeadlessDriver::primary_screen_size() {
    Lock lock(m_mutex);
    // The first monitor counts as the primary one; set_monitors never leaves the list empty.
    return {m_monitors.front().bounds.width, m_monitors.front().bounds.height};
}

gfx::Rect HeadlessDriver::work_area_nearest(gfx::Rect rect) {
    Lock lock(m_mutex);
    return work_area_nearest_locked(rect);
}

// The caller must already hold m_mutex.
gfx::Rect HeadlessDriver::work_area_nearest_locked(gfx::Rect rect) const {
    // Never empty: set_monitors keeps the old list rather than take an empty one.
    return nearest_monitor(m_monitors, rect)->work_area;
}

MessageBoxAnswer HeadlessDriver::message_box(const MessageBoxRequest& request) {
    // Created before locking. The shared pointer lets the list entry and this caller see the same
    // answer.
    auto box = std::make_shared<Box>(Box{request, std::nullopt});
    Lock lock(m_mutex);
    m_boxes.push_back(box);
    ++m_callers_in_boxes;
    m_changed.notify_all();
    // On every way out, Leave removes the box and lowers the count, which wakes a destructor
    // waiting for callers to leave.
    struct Leave {
        HeadlessDriver& driver;
        std::shared_ptr<Box>& box;
        ~Leave() {
            std::erase(driver.m_boxes, box);
            --driver.m_callers_in_boxes;
            driver.m_changed.notify_all();
        }
    } leave{*this, box};
    // Blocking the UI thread here would stop every queued task, so it keeps running them until an
    // answer arrives.
    if (on_ui_thread()) {
        // A modal loop: the user-interface thread goes on dispatching under the box.
        while (!box->answer) {
            if (!run_one(lock))
                wait_for_work(lock);
        }
    } else {
        // Other threads sleep until answer_message_box or the destructor sets the answer.
        m_changed.wait(lock, [&] { return box->answer.has_value(); });
    }
    return *box->answer;
}

TimerId HeadlessDriver::start_timer(std::chrono::milliseconds interval,
                                    std::function<void()> tick) {
    Lock lock(m_mutex);
    // At least 1 ms, so that each tick moves due forward and fire_due_timers' loop ends.
    interval = std::max(interval, std::chrono::milliseconds(1));
    TimerId id = m_next_timer++;
    m_timers[id] = std::make_unique<Timer>(Timer{
        interval, m_clock + interval, std::make_shared<std::function<void()>>(std::move(tick))});
    return id;
}

void HeadlessDriver::stop_timer(TimerId timer) {
    Lock lock(m_mutex);
    // A tick already running keeps its callback alive through fire_due_timers' copy.
    m_timers.erase(timer);
}

void HeadlessDriver::post(std::function<void()> task) {
    enqueue(std::move(task));
}

void HeadlessDriver::run() {
    Lock lock(m_mutex);
    // run also claims the UI thread, for message boxes opened from its tasks.
    m_ui_thread = std::this_thread::get_id();
    // m_quit is cleared on leaving, so a later run is not ended at once by an old quit.
    struct ResetQuit {
        bool& quit;
        ~ResetQuit() { quit = false; }
    } reset{m_quit};
    while (!m_quit) {
        if (!run_one(lock))
            wait_for_work(lock);
    }
}

void HeadlessDriver::quit() {
    Lock lock(m_mutex);
    // The wake lets a run waiting for work see the flag. A task that is already running is
    // finished first.
    m_quit = true;
    m_changed.notify_all();
}

void HeadlessDriver::dispatch_pending() {
    Lock lock(m_mutex);
    // Only what is queued now: a task that queues another does not keep this call going.
    for (std::size_t n = m_queue.size(); n > 0 && run_one(lock); --n) {
    }
}

// --- Harness -------------------------------------------------------------------------------

void HeadlessDriver::set_monitors(std::vector<Monitor> monitors) {
    // An empty list is ignored, so front() and nearest_monitor always have a monitor to work with.
    if (monitors.empty())
        return;
    Lock lock(m_mutex);
    m_monitors = std::move(monitors);
}

void HeadlessDriver::set_screen(gfx::Size primary_size, gfx::Rect work_area) {
    set_monitors({{{0, 0, primary_size.width, primary_size.height}, work_area}});
}

void HeadlessDriver::key_down(WindowHandle window, Key key, Modifiers modifiers) {
    // The window is looked up when the task runs, so a window destroyed before then receives no
    // key.
    enqueue([this, window, key, modifiers] {
        if (m_listener && find(window))
            m_listener->on_key_down(window, {key, modifiers});
    });
}

void HeadlessDriver::mouse_press(WindowHandle window, gfx::Point at, MouseButton button,
                                 Modifiers modifiers) {
    // The screen position is left empty here; deliver_mouse fills it in.
    deliver_mouse(window, {MouseAction::press, button, at, {}, modifiers, 0});
}

void HeadlessDriver::mouse_release(WindowHandle window, gfx::Point at, MouseButton button,
                                   Modifiers modifiers) {
    deliver_mouse(window, {MouseAction::release, button, at, {}, modifiers, 0});
}

void HeadlessDriver::mouse_double_click(WindowHandle window, gfx::Point at, MouseButton button,
                                        Modifiers modifiers) {
    deliver_mouse(window, {MouseAction::double_click, button, at, {}, modifiers, 0});
}

void HeadlessDriver::mouse_move(WindowHandle window, gfx::Point at, Modifiers modifiers) {
    deliver_mouse(window, {MouseAction::move, MouseButton::none, at, {}, modifiers, 0});
}

void HeadlessDriver::mouse_leave(WindowHandle window) {
    deliver_mouse(window, {MouseAction::leave, MouseButton::none, {}, {}, {}, 0});
}

void HeadlessDriver::mouse_wheel(WindowHandle window, gfx::Point at, int delta,
                                 Modifiers modifiers) {
    deliver_mouse(window, {MouseAction::wheel, MouseButton::none, at, {}, modifiers, delta});
}

void HeadlessDriver::click(WindowHandle window, gfx::Point at, MouseButton button) {
    mouse_press(window, at, button);
    mouse_release(window, at, button);
}

// Press, release, double-click, release: the order a desktop reports a double click in.
void HeadlessDriver::double_click(WindowHandle window, gfx::Point at) {
    click(window, at);
    mouse_double_click(window, at);
    mouse_release(window, at);
}

void HeadlessDriver::system_set_rect(WindowHandle window, gfx::Rect outer) {
    // The record is changed under the lock, and the listener is called after it is released, so
    // the listener's own calls into the driver can take the lock.
    enqueue([this, window, outer] {
        {
            Lock lock(m_mutex);
            Window* w = find(window);
            if (!w)
                return;
            w->info.outer = outer;
        }
        if (m_listener)
            m_listener->on_geometry_changed(window, outer);
    });
}

void HeadlessDriver::system_set_state(WindowHandle window, WindowState state) {
    enqueue([this, window, state] {
        {
            Lock lock(m_mutex);
            Window* w = find(window);
            if (!w)
                return;
            // Unlike minimize and friends, this also moves the window's rectangle, as a window
            // manager would.
            follow_system_state(*w, state);
        }
        if (m_listener)
            m_listener->on_state_changed(window, state);
    });
}

void HeadlessDriver::system_close(WindowHandle window) {
    enqueue([this, window] {
        if (m_listener && find(window))
            m_listener->on_close_requested(window);
    });
}

std::vector<WindowHandle> HeadlessDriver::windows() const {
    Lock lock(m_mutex);
    std::vector<WindowHandle> handles;
    for (auto& [handle, window] : m_windows)
        handles.push_back(handle);
    return handles;
}

std::optional<HeadlessWindowInfo> HeadlessDriver::window_info(WindowHandle window) const {
    Lock lock(m_mutex);
    if (const Window* w = find(window))
        return w->info;
    return std::nullopt;
}

std::optional<gfx::Bitmap> HeadlessDriver::window_pixels(WindowHandle window) const {
    Lock lock(m_mutex);
    const Window* w = find(window);
    if (!w || !w->surface)
        return std::nullopt;
    gfx::Bitmap pixels = *w->surface;
    // Each row's begin and end bound the pixels inside the window's shape.
    auto rows = shape_rows(w->info.shape, pixels.size());
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint32_t* line = pixels.scanline(y);
        // Pixels before begin and from end onward are zeroed, so the corners of a rounded window
        // read as 0.
        std::fill(line, line + rows[y].begin, 0u);
        std::fill(line + rows[y].end, line + pixels.width(), 0u);
    }
    return pixels;
}

std::vector<HeadlessDragRequest> HeadlessDriver::drag_requests() const {
    Lock lock(m_mutex);
    return m_drag_requests;
}

int HeadlessDriver::present_count(WindowHandle window) const {
    Lock lock(m_mutex);
    const Window* w = find(window);
    return w ? w->presents : 0;
}

// Returns false when there is no frame yet, when encoding gives nothing, or when the write fails.
bool HeadlessDriver::save_png(WindowHandle window, const std::filesystem::path& path) const {
    std::optional<gfx::Bitmap> pixels = window_pixels(window);
    if (!pixels)
        return false;
    std::vector<std::uint8_t> png = gfx::encode_png(*pixels);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return !png.empty() && file.good();
}

std::vector<MessageBoxRequest> HeadlessDriver::message_boxes() const {
    Lock lock(m_mutex);
    std::vector<MessageBoxRequest> boxes;
    for (auto& box : m_boxes)
        if (!box->answer)
            boxes.push_back(box->request);
    return boxes;
}

std::optional<MessageBoxRequest>
HeadlessDriver::wait_for_message_box(std::chrono::milliseconds timeout) {
    Lock lock(m_mutex);
    auto open = [&]() -> std::shared_ptr<Box> {
        for (auto& box : m_boxes)
            if (!box->answer)
                return box;
        return nullptr;
    };
    // wait_for returns the predicate's value, so false means the timeout passed with no open box.
    if (!m_changed.wait_for(lock, timeout, [&] { return open() != nullptr; }))
        return std::nullopt;
    return open()->request;
}

bool HeadlessDriver::answer_message_box(MessageBoxAnswer answer) {
    Lock lock(m_mutex);
    // Answers the first open box in the list, which is the oldest one opened.
    for (auto& box : m_boxes) {
        if (box->answer)
            continue;
        box->answer = answer;
        m_changed.notify_all();
        return true;
    }
    return false;
}

// Timers run on the queue's thread while this caller blocks until they are done, so it must be
// called from some other thread.
void HeadlessDriver::advance_clock(std::chrono::milliseconds by) {
    std::promise<void> done;
    auto fired = done.get_future();
    std::chrono::milliseconds until;
    {
        Lock lock(m_mutex);
        // The target is fixed from the clock at the time of the call.
        until = m_clock + by;
    }
    enqueue([this, until, &done] {
        // Signal sets the promise even if a tick throws, so the blocked caller always wakes.
        struct Signal {
            std::promise<void>& done;
            ~Signal() { done.set_value(); }
        } signal{done};
        fire_due_timers(until);
    });
    fired.wait();
}

std::chrono::milliseconds HeadlessDriver::clock() const {
    Lock lock(m_mutex);
    return m_clock;
}

bool HeadlessDriver::wait_until_idle(std::chrono::milliseconds timeout) {
    Lock lock(m_mutex);
    // Idle means nothing is queued and the UI thread is parked in wait_for_work.
    return m_changed.wait_for(lock, timeout, [&] { return m_queue.empty() && m_ui_waiting; });
}

// --- Inside --------------------------------------------------------------------------------

void HeadlessDriver::enqueue(std::function<void()> task) {
    Lock lock(m_mutex);
    m_queue.push_back(std::move(task));
    m_changed.notify_all();
}

// Takes one task and runs it without the mutex. Relock takes the mutex back even if the task
// throws. Returns false only when the queue is empty.
bool HeadlessDriver::run_one(Lock& lock) {
    if (m_queue.empty())
        return false;
    auto task = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    struct Relock {
        Lock& lock;
        ~Relock() { lock.lock(); }
    } relock{lock};
    task();
    return true;
}

void HeadlessDriver::wait_for_work(Lock& lock) {
    // The flag is set and announced before sleeping, so wait_until_idle can see that the UI thread
    // is parked.
    m_ui_waiting = true;
    m_changed.notify_all();
    m_changed.wait(lock);
    m_ui_waiting = false;
}

void HeadlessDriver::deliver_mouse(WindowHandle window, MouseEvent event) {
    enqueue([this, window, event]() mutable {
        {
            Lock lock(m_mutex);
            Window* w = find(window);
            // Hidden windows receive no mouse input.
            if (!w || !w->info.visible)
                return;
            // Release and leave skip the hit test, so a release outside the shape still arrives.
            bool needs_hit =
                event.action == MouseAction::press || event.action == MouseAction::double_click ||
                event.action == MouseAction::move || event.action == MouseAction::wheel;
            gfx::Size size{w->info.outer.width, w->info.outer.height};
            if (needs_hit && !shape_contains(w->info.shape, size, event.position))
                return;
            // A window at (100, 50) turns a point at (3, 4) into the screen point (103, 54).
            event.screen_position = {w->info.outer.x + event.position.x,
                                     w->info.outer.y + event.position.y};
        }
        if (m_listener)
            m_listener->on_mouse(window, event);
    });
}

// Each round picks the earliest timer due by until, moves the clock to its due time, books its
// next tick and calls it unlocked. With a 10 ms timer at clock 0, advancing by 25 fires it at 10
// and 20, ends at 25 and leaves 30 due.
void HeadlessDriver::fire_due_timers(std::chrono::milliseconds until) {
    Lock lock(m_mutex);
    for (;;) {
        Timer* next = nullptr;
        for (auto& [id, timer] : m_timers)
            if (timer->due <= until && (!next || timer->due < next->due))
                next = timer.get();
        if (!next)
            break;
        // max keeps the clock from moving backwards.
        m_clock = std::max(m_clock, next->due);
        next->due += next->interval;
        auto tick = next->tick;
        lock.unlock();
        (*tick)();
        lock.lock();
    }
    // The clock reaches until even when no timer fired.
    m_clock = until;
}

// Like a window manager, a maximised window covers the work area of its monitor and a restored
// one goes back where it was, so that input lands where the runtime now draws its controls.
void HeadlessDriver::follow_system_state(Window& window, WindowState state) {
    // Repeating the current state is ignored, so normal_outer is not overwritten with a maximised
    // rectangle.
    if (window.info.state == state)
        return;
    change_state(window, state);
    // A minimised window keeps its rectangle; only maximise and restore move it.
    if (state == WindowState::maximized)
        window.info.outer = work_area_nearest_locked(window.normal_outer);
    else if (state == WindowState::normal)
        window.info.outer = window.normal_outer;
}

void HeadlessDriver::change_state(Window& window, WindowState state) {
    // Saved only when leaving normal: going from maximised to minimised keeps the rectangle from
    // before maximising.
    if (window.info.state == WindowState::normal)
        window.normal_outer = window.info.outer;
    window.info.state = state;
}

bool HeadlessDriver::on_ui_thread() const {
    // False until set_listener or run records a thread, since a default thread id matches no
    // running thread.
    return std::this_thread::get_id() == m_ui_thread;
}

HeadlessDriver::Window* HeadlessDriver::find(WindowHandle window) {
    // Gives null for an unknown handle, and every caller checks for that.
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const HeadlessDriver::Window* HeadlessDriver::find(WindowHandle window) const {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.get();
}

} // namespace display
