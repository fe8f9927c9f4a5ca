#pragma once

// The runtime's one model (internal): every window's record (its stored common and own
// properties, and its LoadedWindow while it is open), the templates, the exit callbacks and the
// events waiting for delivery, all under one mutex. The public operations in application.h,
// windows.h, properties.h and with_control.h are thin wrappers around it.
//
// An operation locks, changes the model, collects the events it raised and unlocks; the events
// are then delivered on the user-interface thread (at once when the operation ran there, else
// through a posted task), each only while the window instance that raised it still exists.
//
// Lock discipline: every public operation and listener call takes the lock itself and checks
// first that its thread does not hold it already, so re-entry fails at once rather than hangs;
// private helpers that need the lock take it as a parameter; LoadedWindow and the controls run
// with it held and never call the public operations.

#include "platform/display/driver.h"
#include "platform/runtime/application.h"
#include "platform/runtime/declaration.h"
#include "platform/runtime/event.h"
#include "platform/runtime/ids.h"
#include "platform/runtime/loaded_window.h"
#include "platform/runtime/property.h"
#include "platform/runtime/runtime_lock.h"
#include "platform/runtime/value.h"
#include "platform/runtime/windows.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace runtime {

struct PendingEvent {
    WindowId window{};
    std::uint64_t instance = 0;
    ControlId control{};
    int event = 0;
    std::vector<int> arguments;
};

struct WindowRecord {
    const WindowDecl* declaration = nullptr;
    gfx::Rect rect; // outer rectangle; the iconic one while minimised
    bool visible = false;
    bool disabled = false;
    text::Text tag;
    std::int32_t mouse_pointer = 0;
    std::map<int, PropertyValue> own;
    std::unique_ptr<LoadedWindow> loaded;
};

using Lock = RuntimeLock;

class FormRuntime final : public display::Listener {
public:
    static FormRuntime& instance();

    // --- application.h ---
    int run_application(const Application& application);
    void run_message_loop();
    [[noreturn]] void end_program(int exit_code);
    void register_exit_callback(void (*routine)());

    // --- windows.h ---
    bool load_window(WindowId window);
    bool is_window_loaded(WindowId window);
    void destroy_window(WindowId window, DestroyMode mode);
    std::optional<display::WindowHandle> window_display_handle(WindowId window);

    // --- properties.h, with_control.h ---
    PropertyValue read_property(WindowId window, ControlId control, PropertyIndex index);
    bool write_property(WindowId window, ControlId control, PropertyIndex index,
                        PropertyValue value);
    bool visit_control(WindowId window, ControlId control,
                       const std::function<void(Control&)>& visitor);

    // --- message_box.h, shell.h ---
    // Nothing once the program is ending.
    std::optional<display::MessageBoxAnswer> message_box(const display::MessageBoxRequest& request,
                                                         std::optional<WindowId> owner);
    bool shell_open(const text::Text& name);

    // --- for LoadedWindow, which calls them with the lock held ---
    void queue_event(PendingEvent event);
    display::Driver& driver() { return *m_driver; }
    // Runs `call` on the user-interface thread with the lock held, while that very window
    // instance is still loaded: at once on that thread, else through a posted task.
    void on_display(const LoadedWindow& window,
                    std::function<void(LoadedWindow&, display::Driver&)> call);
    void schedule_paint(LoadedWindow& window);

    // --- for LoadedWindow's timers and the text layer's event pump; they take the lock ---
    void timer_tick(WindowId window, std::uint64_t instance, ControlTimerId timer);
    void dispatch_pending();

    // --- display::Listener ---
    void on_key_down(display::WindowHandle handle, const display::KeyEvent& event) override;
    void on_mouse(display::WindowHandle handle, const display::MouseEvent& event) override;
    void on_geometry_changed(display::WindowHandle handle, gfx::Rect outer) override;
    void on_state_changed(display::WindowHandle handle, display::WindowState state) override;
    void on_close_requested(display::WindowHandle handle) override;
    void on_activation_changed(display::WindowHandle handle, bool active) override;

private:
    FormRuntime() = default;

    void start(const Application& application);
    void finish();
    void run_exit_callbacks();
    void deliver(std::vector<PendingEvent> events);
    // Releases the lock and delivers what the operation raised.
    void unlock_and_deliver(Lock& lock);
    void post(std::function<void()> task);

    WindowRecord* record(const Lock& lock, WindowId window);
    LoadedWindow* loaded(const Lock& lock, WindowId window);
    LoadedWindow* loaded(const Lock& lock, display::WindowHandle handle);
    LoadedWindow* loaded_instance(const Lock& lock, WindowId window, std::uint64_t instance);
    void init_record(const Lock& lock, WindowRecord& record, const WindowDecl& declaration);
    bool load_locked(Lock& lock, WindowId window);
    // Takes the window out of the model; the display side goes now (on the user-interface
    // thread) or through a posted task.
    void close_window(const Lock& lock, WindowId window);
    void finish_close(const Lock& lock, LoadedWindow& window);
    bool any_window_loaded(const Lock& lock) const;
    void window_state_write(const Lock& lock, WindowId window, std::uint64_t instance,
                            std::int32_t value);

    PropertyValue read_window_property(const Lock& lock, WindowRecord& record, PropertyIndex index);
    bool write_window_property(const Lock& lock, WindowId window, WindowRecord& record,
                               PropertyIndex index, const PropertyValue& value);
    bool write_control_common(const Lock& lock, LoadedWindow& window, Control& control,
                              CommonProperty property, const PropertyValue& value);

    std::mutex m_mutex;
    bool m_running = false;
    display::Driver* m_driver = nullptr;
    ShellOpener* m_shell = nullptr;
    ProgramEndMode m_end_mode = ProgramEndMode::exit_process;
    std::map<WindowId, WindowDecl> m_templates;
    std::map<WindowId, WindowRecord> m_records;
    std::uint64_t m_next_instance = 1;
    std::vector<PendingEvent> m_pending;
    std::vector<void (*)()> m_exit_callbacks;
    int m_loop_depth = 0;
    std::optional<int> m_quit_code;
};

} // namespace runtime
