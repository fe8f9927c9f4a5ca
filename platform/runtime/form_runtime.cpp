/*
 * Implements the runtime's one shared model: window records built from the templates, the loaded
 * windows and their controls, all guarded by m_mutex and reached through FormRuntime::instance().
 * Public calls take the lock, change the model, then call unlock_and_deliver(), which releases it
 * and runs the queued event handlers on the user-interface thread or posts them there. Work that
 * must run on that thread goes through the driver's post(), tagged with the window id and a
 * per-load instance number, so a task for a closed or reloaded window finds nothing and does
 * nothing. The driver reports back through the display::Listener methods, which follow the same
 * lock, act, deliver order.
 */
#include "platform/runtime/form_runtime.h"

#include "platform/runtime/builtin_controls.h"
#include "platform/runtime/system_opener.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

namespace runtime {

namespace {

// Set on the thread that calls start() and cleared in finish(); end_program, load_window,
// close_window, on_display and unlock_and_deliver choose between acting at once and posting to the
// driver by it.
thread_local bool t_ui_thread = false;

// Thrown by end_program() on the user-interface thread in the return_from_main mode and caught
// by run_application(): the stack unwinds back to application_main(), which returns the code.
struct ProgramEnded {
    int code;
};

// Keeps a worker that called end_program() from ever returning, sleeping an hour at a time while
// the user-interface thread ends the program.
[[noreturn]] void block_forever() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Installed as the text library's do-events hook in start(); it dispatches pending display work on
// the user-interface thread and does nothing on any other.
void do_events_hook() {
    if (t_ui_thread)
        FormRuntime::instance().dispatch_pending();
}

// What the runtime gives a new window.
const std::pair<WindowProperty, PropertyValue> window_defaults[] = {
    {WindowProperty::window_title, text::Text()},
    {WindowProperty::border_style, 2},
    {WindowProperty::background_color, std::int32_t(gfx::button_face_colorref)},
    {WindowProperty::background_picture, std::monostate()},
    {WindowProperty::picture_mode, 1},
    {WindowProperty::background_music, std::monostate()},
    {WindowProperty::music_play_count, 0},
    {WindowProperty::control_box, 1},
    {WindowProperty::maximize_box, 0},
    {WindowProperty::minimize_box, 1},
    {WindowProperty::window_state, int(WindowStateValue::centred)},
    {WindowProperty::movable, 1},
    {WindowProperty::window_icon, std::monostate()},
    {WindowProperty::enter_moves_focus, 0},
    {WindowProperty::esc_closes, 1},
    {WindowProperty::f1_opens_help, 0},
    {WindowProperty::help_file, text::Text()},
    {WindowProperty::help_context, 0},
    {WindowProperty::show_in_taskbar, 1},
    {WindowProperty::drag_anywhere, 0},
    {WindowProperty::window_shape, int(WindowShapeValue::rectangle)},
    {WindowProperty::always_on_top, 0},
    {WindowProperty::keep_caption_active, 0},
    {WindowProperty::window_class_name, text::Text()},
};

// Bounds each field by its common property, the same bounds the Control constructor uses.
gfx::Rect bounded_rect(gfx::Rect r) {
    return {bound_common_value(CommonProperty::left, r.x),
            bound_common_value(CommonProperty::top, r.y),
            bound_common_value(CommonProperty::width, r.width),
            bound_common_value(CommonProperty::height, r.height)};
}

// The rectangle with one geometry property replaced by a bounded value.
gfx::Rect with_geometry(gfx::Rect r, CommonProperty property, std::int32_t value) {
    // Only the four geometry properties change the rectangle; any other property returns it
    // unchanged through the default case.
    std::int32_t v = bound_common_value(property, value);
    switch (property) {
    case CommonProperty::left:
        r.x = v;
        break;
    case CommonProperty::top:
        r.y = v;
        break;
    case CommonProperty::width:
        r.width = v;
        break;
    case CommonProperty::height:
        r.height = v;
        break;
    default:
        break;
    }
    return r;
}

bool is_geometry(CommonProperty property) {
    return property == CommonProperty::left || property == CommonProperty::top ||
           property == CommonProperty::width || property == CommonProperty::height;
}

// read_property reaches this only after tag, visible, disabled and mouse_pointer were handled; any
// other non-geometry property gives an empty value.
PropertyValue geometry_value(gfx::Rect r, CommonProperty property) {
    switch (property) {
    case CommonProperty::left:
        return r.x;
    case CommonProperty::top:
        return r.y;
    case CommonProperty::width:
        return r.width;
    case CommonProperty::height:
        return r.height;
    default:
        return {};
    }
}

// A loaded window reports only minimized, maximized or normal here, so a written centred state
// reads back as whatever the driver reports afterwards.
int state_value(display::WindowState state) {
    switch (state) {
    case display::WindowState::minimized:
        return int(WindowStateValue::minimized);
    case display::WindowState::maximized:
        return int(WindowStateValue::maximized);
    case display::WindowState::normal:
        break;
    }
    return int(WindowStateValue::normal);
}

} // namespace

bool on_ui_thread() {
    return t_ui_thread;
}

FormRuntime& FormRuntime::instance() {
    // Never destroyed: threads that outlive the application may still call in.
    static FormRuntime* runtime = new FormRuntime();
    return *runtime;
}

// --- application ---------------------------------------------------------------------------

int FormRuntime::run_application(const Application& application) {
    // The entry routine and any loop it runs must start without the runtime lock held, since they
    // take it themselves.
    require_runtime_lock_free("run_application");
    start(application);
    int code = 0;
    try {
        int result = application.entry ? application.entry() : 0;
        {
            Lock lock(m_mutex);
            // A quit code posted when the loop closed the last window wins over the entry
            // routine's own result.
            code = m_quit_code.value_or(result);
        }
        // Reached only when the entry routine returned; on the ProgramEnded path end_program() has
        // already run the callbacks.
        run_exit_callbacks();
    } catch (const ProgramEnded& ended) {
        code = ended.code;
    }
    // Runs after both a normal return and a ProgramEnded unwind, so windows are closed and the
    // thread stops being the user-interface thread either way.
    finish();
    return code;
}

void FormRuntime::start(const Application& application) {
    assert(application.display);
    // Registered on every start; a later registration of a name replaces the earlier, so repeated
    // runs do no harm.
    register_builtin_controls();
    Lock lock(m_mutex);
    assert(!m_running && "one application at a time");
    m_running = true;
    m_driver = application.display;
    m_shell = application.shell;
    m_end_mode = application.end_mode;
    // Per-run state is reset so a second application in the same process (tests) starts clean.
    m_pending.clear();
    m_exit_callbacks.clear();
    m_loop_depth = 0;
    m_quit_code.reset();
    // Templates are copied into m_templates; a later template with the same id replaces an earlier
    // one.
    for (const WindowDecl& declaration : application.templates)
        m_templates[declaration.id] = declaration;
    // Each record points at the copy held in m_templates, not at the application's vector, which
    // the runtime does not keep.
    for (auto& [id, declaration] : m_templates)
        init_record(lock, m_records[id], declaration);
    t_ui_thread = true;
    // From here the driver reports input and window changes through the on_* methods below.
    m_driver->set_listener(this);
    text::set_do_events_hook(&do_events_hook);
}

void FormRuntime::finish() {
    Lock lock(m_mutex);
    for (auto& [id, record] : m_records) {
        // Moving the pointer out first makes the record read as not loaded while its close
        // finishes.
        if (auto window = std::move(record.loaded))
            finish_close(lock, *window);
    }
    m_records.clear();
    m_templates.clear();
    m_pending.clear();
    m_running = false;
    m_driver = nullptr;
    m_shell = nullptr;
    t_ui_thread = false;
}

// Runtime defaults go in first and declared own properties then override them; common-index
// settings are skipped because geometry, visibility, state and tag come from the declaration's own
// fields.
void FormRuntime::init_record(const Lock&, WindowRecord& record, const WindowDecl& declaration) {
    record.declaration = &declaration;
    record.rect = bounded_rect(declaration.geometry);
    record.visible = declaration.visible;
    record.disabled = declaration.disabled;
    record.tag = declaration.tag;
    record.mouse_pointer = 0;
    for (const auto& [property, value] : window_defaults)
        record.own[int(property)] = value;
    for (const PropertySetting& setting : declaration.properties)
        if (!setting.index.is_common())
            record.own[setting.index.number()] = setting.value;
}

void FormRuntime::run_message_loop() {
    require_runtime_lock_free("run_message_loop");
    {
        Lock lock(m_mutex);
        // Nothing to run when the application is not running, the caller is not the user-interface
        // thread, or no window is loaded.
        if (!m_running || !t_ui_thread || !any_window_loaded(lock))
            return;
        // Counts nested loops; finish_close() posts the quit only while at least one is running.
        ++m_loop_depth;
    }
    // The guard decrements the depth even when run() unwinds through a ProgramEnded exception.
    struct Leave {
        FormRuntime& runtime;
        ~Leave() {
            Lock lock(runtime.m_mutex);
            --runtime.m_loop_depth;
        }
    } leave{*this};
    m_driver->run();
}

void FormRuntime::dispatch_pending() {
    require_runtime_lock_free("dispatch_pending");
    display::Driver* driver;
    {
        Lock lock(m_mutex);
        if (!m_running)
            return;
        driver = m_driver;
    }
    // The driver is called after the lock is released so the handlers it dispatches can take the
    // lock.
    driver->dispatch_pending();
}

void FormRuntime::end_program(int exit_code) {
    require_runtime_lock_free("end_program");
    // Off the user-interface thread the end is posted as a call to this same function on that
    // thread, then the caller blocks; with no application running it only blocks.
    if (!t_ui_thread) {
        {
            Lock lock(m_mutex);
            if (m_running)
                m_driver->post([exit_code] { FormRuntime::instance().end_program(exit_code); });
        }
        block_forever();
    }
    run_exit_callbacks();
    ProgramEndMode mode;
    display::Driver* driver;
    {
        Lock lock(m_mutex);
        mode = m_end_mode;
        driver = m_driver;
    }
    if (mode == ProgramEndMode::exit_process) {
        driver->close_display();
        // std::_Exit is not guaranteed to flush open streams, so buffered output is flushed first.
        std::fflush(nullptr);
#ifdef _WIN32
        // _Exit still runs each library's and each thread's exit code here, the destructors of
        // thread-local objects among them, while other threads are being torn down; it crashed.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exit_code));
#endif
        std::_Exit(exit_code);
    }
    // Caught by run_application(), which returns the code from application_main().
    throw ProgramEnded{exit_code};
}

void FormRuntime::register_exit_callback(void (*routine)()) {
    require_runtime_lock_free("register_exit_callback");
    Lock lock(m_mutex);
    // Duplicates are found by function pointer; first registration order is kept.
    if (std::find(m_exit_callbacks.begin(), m_exit_callbacks.end(), routine) ==
        m_exit_callbacks.end())
        m_exit_callbacks.push_back(routine);
}

// Each callback leaves the list before it runs, so a program end from inside one goes on with
// the rest and none runs twice.
void FormRuntime::run_exit_callbacks() {
    for (;;) {
        void (*routine)();
        {
            Lock lock(m_mutex);
            if (m_exit_callbacks.empty())
                return;
            routine = m_exit_callbacks.front();
            m_exit_callbacks.erase(m_exit_callbacks.begin());
        }
        // The routine runs without the lock, so it may register more callbacks; those are appended
        // and run in this same pass.
        routine();
    }
}

// --- windows -------------------------------------------------------------------------------

bool FormRuntime::load_window(WindowId window) {
    require_runtime_lock_free("load_window");
    // A worker cannot build windows itself: the load is posted to the user-interface thread and
    // the worker waits on the promise for its result.
    if (!t_ui_thread) {
        auto done = std::make_shared<std::promise<bool>>();
        auto loaded = done->get_future();
        {
            Lock lock(m_mutex);
            if (!m_running)
                return false;
            m_driver->post([this, window, done] { done->set_value(load_window(window)); });
        }
        try {
            return loaded.get();
        } catch (const std::future_error&) {
            return false; // the application ended first
        }
    }
    Lock lock(m_mutex);
    return m_running && load_locked(lock, window);
}

// Returns false only for a window id no template declared.
bool FormRuntime::load_locked(Lock& lock, WindowId window) {
    WindowRecord* rec = record(lock, window);
    if (!rec)
        return false;
    if (!rec->loaded) {
        // The instance number tells this load apart from any later load of the same id, so stale
        // queued work is dropped.
        std::uint64_t instance = m_next_instance++;
        rec->loaded = std::make_unique<LoadedWindow>(*this, *rec, window, instance);
        rec->loaded->create();
        rec->loaded->create_controls();
        // Created, moved and resized are queued in that order, without arguments, and delivered
        // before the window is shown.
        for (WindowEvent event : {WindowEvent::created, WindowEvent::moved, WindowEvent::resized})
            queue_event({window, instance, ControlId::window, int(event), {}});
        unlock_and_deliver(lock);
        lock.lock();
        // A handler may have closed the window, or closed and reloaded it; then it is not shown,
        // yet the load still counts as done.
        if (!loaded_instance(lock, window, instance))
            return true;
    }
    // An already loaded window is only shown again; its creation events are not repeated.
    if (rec->visible)
        rec->loaded->set_visible(true);
    unlock_and_deliver(lock);
    return true;
}

bool FormRuntime::is_window_loaded(WindowId window) {
    require_runtime_lock_free("is_window_loaded");
    Lock lock(m_mutex);
    return m_running && loaded(lock, window);
}

void FormRuntime::destroy_window(WindowId window, DestroyMode mode) {
    require_runtime_lock_free("destroy_window");
    Lock lock(m_mutex);
    if (!m_running)
        return;
    LoadedWindow* target = loaded(lock, window);
    if (!target)
        return;
    // At once closes inside this call; otherwise the close is posted and runs only if the same
    // instance is still loaded, so a window reloaded meanwhile stays open.
    if (mode == DestroyMode::at_once) {
        close_window(lock, window);
        unlock_and_deliver(lock);
        return;
    }
    std::uint64_t instance = target->instance();
    m_driver->post([this, window, instance] {
        Lock lock(m_mutex);
        if (loaded_instance(lock, window, instance))
            close_window(lock, window);
        unlock_and_deliver(lock);
    });
}

void FormRuntime::close_window(const Lock& lock, WindowId window) {
    WindowRecord& rec = m_records.at(window);
    // The record reads as not loaded from here on; the shared pointer keeps the window alive until
    // its close finishes.
    std::shared_ptr<LoadedWindow> closing = std::move(rec.loaded);
    if (t_ui_thread) {
        finish_close(lock, *closing);
        return;
    }
    // From a worker, the display side is torn down later on the user-interface thread, and the
    // posted task holds the last reference.
    m_driver->post([this, closing]() mutable {
        Lock lock(m_mutex);
        finish_close(lock, *closing);
        closing.reset();
    });
}

void FormRuntime::finish_close(const Lock& lock, LoadedWindow& window) {
    window.stop_all_timers();
    m_driver->destroy_window(window.handle());
    // The closing window has already left its record, so this sees the windows that remain;
    // closing the last one inside a running loop ends it with code 0.
    if (m_loop_depth > 0 && !any_window_loaded(lock)) {
        m_quit_code = 0;
        m_driver->quit();
    }
}

bool FormRuntime::any_window_loaded(const Lock&) const {
    for (auto& [id, record] : m_records)
        if (record.loaded)
            return true;
    return false;
}

std::optional<display::WindowHandle> FormRuntime::window_display_handle(WindowId window) {
    require_runtime_lock_free("window_display_handle");
    Lock lock(m_mutex);
    if (LoadedWindow* w = m_running ? loaded(lock, window) : nullptr)
        return w->handle();
    return std::nullopt;
}

// --- properties ----------------------------------------------------------------------------

PropertyValue FormRuntime::read_property(WindowId window, ControlId control, PropertyIndex index) {
    require_runtime_lock_free("read_property");
    Lock lock(m_mutex);
    WindowRecord* rec = m_running ? record(lock, window) : nullptr;
    // An unknown window, or no running application, reads as an empty value.
    if (!rec)
        return {};
    if (control == ControlId::window)
        return read_window_property(lock, *rec, index);
    // Controls exist only while their window is loaded, so reading a control of an unloaded window
    // gives an empty value.
    Control* c = rec->loaded ? rec->loaded->find_control(control) : nullptr;
    if (!c)
        return {};
    if (!index.is_common())
        return c->read_own_property(index);
    switch (index.as_common()) {
    case CommonProperty::tag:
        return c->tag();
    case CommonProperty::visible:
        return int(c->visible());
    case CommonProperty::disabled:
        return int(c->disabled());
    case CommonProperty::mouse_pointer:
        return c->mouse_pointer();
    default:
        return geometry_value(c->rect(), index.as_common());
    }
}

PropertyValue FormRuntime::read_window_property(const Lock&, WindowRecord& rec,
                                                PropertyIndex index) {
    // While loaded, the window state comes from the display, not from the stored value.
    if (index == WindowProperty::window_state && rec.loaded)
        return state_value(rec.loaded->state());
    if (!index.is_common()) {
        auto it = rec.own.find(index.number());
        return it == rec.own.end() ? PropertyValue() : it->second;
    }
    switch (index.as_common()) {
    case CommonProperty::tag:
        return rec.tag;
    case CommonProperty::visible:
        return int(rec.visible);
    case CommonProperty::disabled:
        return int(rec.disabled);
    case CommonProperty::mouse_pointer:
        return rec.mouse_pointer;
    default:
        return geometry_value(rec.rect, index.as_common());
    }
}

bool FormRuntime::write_property(WindowId window, ControlId control, PropertyIndex index,
                                 PropertyValue value) {
    require_runtime_lock_free("write_property");
    Lock lock(m_mutex);
    WindowRecord* rec = m_running ? record(lock, window) : nullptr;
    if (!rec)
        return false;
    bool written = false;
    if (control == ControlId::window) {
        written = write_window_property(lock, window, *rec, index, value);
    } else if (Control* c = rec->loaded ? rec->loaded->find_control(control) : nullptr) {
        if (index.is_common())
            written = write_control_common(lock, *rec->loaded, *c, index.as_common(), value);
        else {
            c->write_own_property(index, value);
            written = true;
        }
    }
    // Delivers any events the write raised, such as ones raised from a control's property hook.
    unlock_and_deliver(lock);
    return written;
}

bool FormRuntime::write_window_property(const Lock& lock, WindowId window, WindowRecord& rec,
                                        PropertyIndex index, const PropertyValue& value) {
    LoadedWindow* open = rec.loaded.get();
    if (!index.is_common()) {
        // Own properties are stored even while the window is not loaded; only state, title and
        // background colour reach an open window at once.
        rec.own[index.number()] = value;
        if (!open)
            return true;
        if (index == WindowProperty::window_state) {
            std::uint64_t instance = open->instance();
            std::int32_t state = int_of(value);
            // From a worker the state change is posted with the instance, so it is skipped if the
            // window was closed or reloaded first.
            if (t_ui_thread)
                window_state_write(lock, window, instance, state);
            else
                m_driver->post([this, window, instance, state] {
                    Lock lock(m_mutex);
                    window_state_write(lock, window, instance, state);
                    unlock_and_deliver(lock);
                });
        } else if (index == WindowProperty::window_title) {
            open->title_changed();
        } else if (index == WindowProperty::background_color) {
            open->invalidate_all();
        }
        return true;
    }
    CommonProperty property = index.as_common();
    if (is_geometry(property)) {
        gfx::Rect r = with_geometry(rec.rect, property, int_of(value));
        // An open window takes the rectangle through set_rect(); an unloaded one keeps it for its
        // next load.
        if (open)
            open->set_rect(r);
        else
            rec.rect = r;
        return true;
    }
    switch (property) {
    case CommonProperty::visible:
        if (open)
            open->set_visible(bool_of(value));
        else
            rec.visible = bool_of(value);
        break;
    // Disabled, tag and the remaining case are only stored in the record.
    case CommonProperty::disabled:
        rec.disabled = bool_of(value);
        break;
    case CommonProperty::tag:
        rec.tag = text_of(value);
        break;
    default:
        rec.mouse_pointer = int_of(value);
        break;
    }
    return true;
}

void FormRuntime::window_state_write(const Lock& lock, WindowId window, std::uint64_t instance,
                                     std::int32_t value) {
    LoadedWindow* open = loaded_instance(lock, window, instance);
    // A hidden window or a stale instance ignores the write; a value matching none of the four
    // states also does nothing.
    if (!open || !open->record().visible)
        return;
    switch (WindowStateValue(value)) {
    case WindowStateValue::minimized:
        open->minimize();
        break;
    case WindowStateValue::maximized:
        open->maximize();
        break;
    case WindowStateValue::centred:
        open->restore_and_centre();
        break;
    case WindowStateValue::normal:
        open->restore();
        break;
    }
}

bool FormRuntime::write_control_common(const Lock&, LoadedWindow& window, Control& control,
                                       CommonProperty property, const PropertyValue& value) {
    auto repaint = [&] {
        if (control.is_window_frame())
            window.invalidate_all();
        else
            window.invalidate(control.rect());
    };
    if (is_geometry(property)) {
        gfx::Rect r = with_geometry(control.rect(), property, int_of(value));
        // An unchanged rectangle returns without repainting or telling the control.
        if (r == control.rect())
            return true;
        // The old area is repainted before the rectangle changes and the new one after: a move
        // from x 10 to x 50 damages both positions.
        repaint();
        control.m_rect = r;
    } else if (property == CommonProperty::visible) {
        control.m_visible = bool_of(value);
    } else if (property == CommonProperty::disabled) {
        control.m_disabled = bool_of(value);
    } else if (property == CommonProperty::tag) {
        control.m_tag = text_of(value);
    } else {
        control.m_mouse_pointer = int_of(value);
    }
    repaint();
    // Every path reports success once the hook has been told.
    control.common_property_changed(property);
    return true;
}

bool FormRuntime::visit_control(WindowId window, ControlId control,
                                const std::function<void(Control&)>& visitor) {
    require_runtime_lock_free("visit_control");
    Lock lock(m_mutex);
    LoadedWindow* open = m_running ? loaded(lock, window) : nullptr;
    Control* c = open ? open->find_control(control) : nullptr;
    // The visitor runs under the runtime lock; events it raises are delivered after the lock is
    // released.
    if (c)
        visitor(*c);
    unlock_and_deliver(lock);
    return c != nullptr;
}

// --- message box and shell -----------------------------------------------------------------

std::optional<display::MessageBoxAnswer>
FormRuntime::message_box(const display::MessageBoxRequest& request, std::optional<WindowId> owner) {
    require_runtime_lock_free("message_box");
    display::MessageBoxRequest box = request;
    display::Driver* driver;
    {
        Lock lock(m_mutex);
        if (!m_running)
            return std::nullopt;
        driver = m_driver;
        // The owner handle is set only when that window is loaded; otherwise the request's own
        // owner stays.
        if (LoadedWindow* w = owner ? loaded(lock, *owner) : nullptr)
            box.owner = w->handle();
    }
    // The driver is called without the lock, so the lock is not held for the whole call.
    return driver->message_box(box);
}

bool FormRuntime::shell_open(const text::Text& name) {
    require_runtime_lock_free("shell_open");
    ShellOpener* opener;
    {
        Lock lock(m_mutex);
        opener = m_shell;
    }
    // Without an application opener, a SystemOpener made for this call opens the name.
    if (opener)
        return opener->open(name);
    SystemOpener system_opener;
    return system_opener.open(name);
}

// --- events, display calls, painting, timers -----------------------------------------------

void FormRuntime::queue_event(PendingEvent event) {
    assert(this_thread_holds_runtime_lock());
    m_pending.push_back(std::move(event));
}

void FormRuntime::unlock_and_deliver(Lock& lock) {
    // Pending events and the running flag are taken under the lock; the caller's lock is left
    // released on return.
    std::vector<PendingEvent> events = std::move(m_pending);
    m_pending.clear();
    bool running = m_running;
    lock.unlock();
    // With no application running, taken events are dropped.
    if (events.empty() || !running)
        return;
    if (t_ui_thread) {
        deliver(std::move(events));
        return;
    }
    // From a worker, the delivery is posted to the user-interface thread, where handlers must run.
    post([this, events = std::move(events)]() mutable { deliver(std::move(events)); });
}

void FormRuntime::deliver(std::vector<PendingEvent> events) {
    for (PendingEvent& event : events) {
        // The handler is looked up under the lock and copied, then called after the lock is
        // released.
        EventHandler handler;
        {
            Lock lock(m_mutex);
            LoadedWindow* window = loaded_instance(lock, event.window, event.instance);
            // Events for a closed or reloaded window instance are skipped.
            if (!window)
                continue;
            const WindowDecl& declaration = *window->record().declaration;
            const std::vector<EventBinding>* bindings = &declaration.bindings;
            if (event.control != ControlId::window) {
                bindings = nullptr;
                for (const ControlDecl& c : declaration.controls)
                    if (c.id == event.control)
                        bindings = &c.bindings;
            }
            if (!bindings)
                continue;
            // When an event number is bound more than once, the last binding wins.
            for (const EventBinding& binding : *bindings)
                if (binding.event.number() == event.event)
                    handler = binding.handler;
        }
        if (handler)
            handler(event.arguments);
    }
}

void FormRuntime::post(std::function<void()> task) {
    Lock lock(m_mutex);
    // Tasks posted when no application is running are dropped.
    if (m_running)
        m_driver->post(std::move(task));
}

void FormRuntime::on_display(const LoadedWindow& window,
                             std::function<void(LoadedWindow&, display::Driver&)> call) {
    assert(this_thread_holds_runtime_lock());
    if (t_ui_thread) {
        // The caller holds the lock on the user-interface thread, so the call runs now with a
        // mutable view of the window.
        call(const_cast<LoadedWindow&>(window), *m_driver);
        return;
    }
    // From a worker, the call is tied to the window's id and instance and skipped if that load is
    // gone by the time it runs.
    m_driver->post([this, id = window.id(), instance = window.instance(), call] {
        Lock lock(m_mutex);
        if (LoadedWindow* open = loaded_instance(lock, id, instance))
            call(*open, *m_driver);
        unlock_and_deliver(lock);
    });
}

void FormRuntime::schedule_paint(LoadedWindow& window) {
    assert(this_thread_holds_runtime_lock());
    m_driver->post([this, id = window.id(), instance = window.instance()] {
        Lock lock(m_mutex);
        if (LoadedWindow* open = loaded_instance(lock, id, instance)) {
            // The pending paint request is taken before painting.
            open->take_paint_request();
            open->paint();
        }
        unlock_and_deliver(lock);
    });
}

void FormRuntime::timer_tick(WindowId window, std::uint64_t instance, ControlTimerId timer) {
    require_runtime_lock_free("timer_tick");
    Lock lock(m_mutex);
    // Ticks for a window that was closed or reloaded since the timer started are ignored.
    if (LoadedWindow* open = loaded_instance(lock, window, instance))
        open->timer_tick(timer);
    unlock_and_deliver(lock);
}

// --- display::Listener ---------------------------------------------------------------------

void FormRuntime::on_key_down(display::WindowHandle handle, const display::KeyEvent& event) {
    require_runtime_lock_free("on_key_down");
    Lock lock(m_mutex);
    // Only a key that escape_closes() accepts acts here, closing the window, which may end the
    // loop.
    if (LoadedWindow* window = loaded(lock, handle); window && window->escape_closes(event))
        close_window(lock, window->id());
    unlock_and_deliver(lock);
}

void FormRuntime::on_mouse(display::WindowHandle handle, const display::MouseEvent& event) {
    require_runtime_lock_free("on_mouse");
    Lock lock(m_mutex);
    if (LoadedWindow* window = loaded(lock, handle))
        window->mouse(event);
    unlock_and_deliver(lock);
}

void FormRuntime::on_geometry_changed(display::WindowHandle handle, gfx::Rect outer) {
    require_runtime_lock_free("on_geometry_changed");
    Lock lock(m_mutex);
    // The display's outer rectangle is bounded the same way as a declared one before the window
    // takes it.
    if (LoadedWindow* window = loaded(lock, handle))
        window->system_rect_changed(bounded_rect(outer));
    unlock_and_deliver(lock);
}

void FormRuntime::on_state_changed(display::WindowHandle handle, display::WindowState state) {
    require_runtime_lock_free("on_state_changed");
    Lock lock(m_mutex);
    if (LoadedWindow* window = loaded(lock, handle))
        window->system_state_changed(state);
    unlock_and_deliver(lock);
}

void FormRuntime::on_close_requested(display::WindowHandle handle) {
    require_runtime_lock_free("on_close_requested");
    Lock lock(m_mutex);
    // A close request from the window manager closes the window directly, with the same
    // loop-ending effect as destroy_window().
    if (LoadedWindow* window = loaded(lock, handle))
        close_window(lock, window->id());
    unlock_and_deliver(lock);
}

void FormRuntime::on_activation_changed(display::WindowHandle handle, bool active) {
    require_runtime_lock_free("on_activation_changed");
    Lock lock(m_mutex);
    if (LoadedWindow* window = loaded(lock, handle))
        window->set_active(active);
    unlock_and_deliver(lock);
}

// --- lookups -------------------------------------------------------------------------------

WindowRecord* FormRuntime::record(const Lock&, WindowId window) {
    auto it = m_records.find(window);
    // Null for any id no template declared.
    return it == m_records.end() ? nullptr : &it->second;
}

LoadedWindow* FormRuntime::loaded(const Lock& lock, WindowId window) {
    WindowRecord* rec = record(lock, window);
    return rec ? rec->loaded.get() : nullptr;
}

LoadedWindow* FormRuntime::loaded(const Lock&, display::WindowHandle handle) {
    // Display handles are found by a linear scan over the records.
    for (auto& [id, rec] : m_records)
        if (rec.loaded && rec.loaded->handle() == handle)
            return rec.loaded.get();
    return nullptr;
}

LoadedWindow* FormRuntime::loaded_instance(const Lock& lock, WindowId window,
                                           std::uint64_t instance) {
    LoadedWindow* open = loaded(lock, window);
    // Same id but a different instance means a later load; queued work keyed to the old one then
    // gets null.
    return open && open->instance() == instance ? open : nullptr;
}

} // namespace runtime
