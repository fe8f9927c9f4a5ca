// The GTK display driver on a virtual display, through the driver interface alone: what the X
// tools see of its windows, and what the listener hears when they play the user.

#include "platform/display/gtk/gtk_driver.h"
#include "platform/display/shape.h"
#include "realwindow/patience.h"
#include "realwindow/process.h"
#include "realwindow/virtual_display.h"
#include "realwindow/x_tools.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace realwindow {
namespace {

using namespace std::chrono_literals;
using display::WindowHandle;

// What the listener heard, one line an event, e.g. "press left 10,20 @110,80".
class RecordingListener final : public display::Listener {
public:
    // Appended in arrival order by each on_* callback below; tests pick them out by prefix with
    // only().
    std::vector<std::string> events;

    void on_key_down(WindowHandle, const display::KeyEvent& event) override {
        std::ostringstream line;
        // The key code is printed as a plain number. The key test expects Escape as 27, "a" as 65,
        // Return as 13 and F5 as 116.
        line << "key " << unsigned(event.key) << modifiers(event.modifiers);
        events.push_back(line.str());
    }
    void on_mouse(WindowHandle, const display::MouseEvent& event) override {
        // These arrays are indexed by the enum's integer value, so their order has to follow the
        // order of display::MouseAction and display::MouseButton.
        static const char* actions[] = {"press", "release", "double", "move", "leave", "wheel"};
        static const char* buttons[] = {"none", "left", "right", "middle"};
        std::ostringstream line;
        line << actions[int(event.action)];
        // A wheel event shows its delta in place of a button, e.g. "wheel -120 10,20 @210,120"; a
        // move with no button shows neither.
        if (event.action == display::MouseAction::wheel)
            line << " " << event.wheel_delta;
        else if (event.button != display::MouseButton::none)
            line << " " << buttons[int(event.button)];
        // Client position first, then the screen position after "@".
        line << " " << event.position.x << "," << event.position.y << " @"
             << event.screen_position.x << "," << event.screen_position.y
             << modifiers(event.modifiers);
        events.push_back(line.str());
    }
    void on_geometry_changed(WindowHandle, gfx::Rect outer) override {
        std::ostringstream line;
        line << "geometry " << outer.x << "," << outer.y << " " << outer.width << "x"
             << outer.height;
        events.push_back(line.str());
    }
    void on_state_changed(WindowHandle, display::WindowState state) override {
        // Indexed by display::WindowState's integer value, like the mouse tables.
        static const char* states[] = {"normal", "minimized", "maximized"};
        events.push_back(std::string("state ") + states[int(state)]);
    }
    void on_close_requested(WindowHandle) override { events.push_back("close"); }
    void on_activation_changed(WindowHandle, bool active) override {
        events.push_back(active ? "active" : "inactive");
    }

    // The events that start with `prefix`, in order.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const std::string& event : events) {
            // rfind with position 0 is a starts-with test, so "press" picks "press left ..." but
            // not "release left ...".
            if (event.rfind(prefix, 0) == 0)
                result.push_back(event);
        }
        return result;
    }

private:
    // Each set flag adds one space-led word in the fixed order ctrl, shift, alt; no flags give "".
    static std::string modifiers(display::Modifiers m) {
        return std::string(m.ctrl ? " ctrl" : "") + (m.shift ? " shift" : "") +
               (m.alt ? " alt" : "");
    }
};

// A picture in which every pixel differs from its neighbours: red counts x, green counts y.
std::uint32_t pattern(int x, int y) {
    // Alpha is opaque, red is x's low byte, green is y's low byte and blue is (x+y)*7's low byte.
    // For example, x=1, y=2 gives 0xFF010215, since 3*7 = 21 = 0x15.
    return 0xFF000000u | std::uint32_t(x & 0xFF) << 16 | std::uint32_t(y & 0xFF) << 8 |
           std::uint32_t((x + y) * 7 & 0xFF);
}

gfx::Bitmap pattern_bitmap(gfx::Size size) {
    gfx::Bitmap bitmap = *gfx::Bitmap::create(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            bitmap.set_pixel(x, y, pattern(x, y));
    }
    return bitmap;
}

// How many pixels of `outer` on the screen differ from the bitmap (black outside `shape`).
int differing_pixels(const Screenshot& screen, gfx::Rect outer, const gfx::Bitmap& bitmap,
                     display::WindowShape shape = display::WindowShape::rectangle) {
    int differing = 0;
    for (int y = 0; y < outer.height; ++y) {
        for (int x = 0; x < outer.width; ++x) {
            // The shape is tested in window-local coordinates against the window's own size.
            bool inside = display::shape_contains(shape, {outer.width, outer.height}, {x, y});
            // Masking with 0xFFFFFF drops alpha, so the comparison with screenshot pixels is on
            // colour alone.
            std::uint32_t expected = inside ? bitmap.pixel(x, y) & 0xFFFFFF : 0;
            if (screen.pixel(outer.x + x, outer.y + y) != expected)
                ++differing;
        }
    }
    return differing;
}

class GtkDriverTest : public testing::Test {
protected:
    void SetUp() override {
        // The virtual display is started before the driver opens, so the driver connects to it; a
        // failed ASSERT here ends the test before its body.
        m_screen = VirtualDisplay::start();
        ASSERT_TRUE(m_screen) << "Xvfb did not start";
        m_driver = display::open_gtk_driver();
        ASSERT_TRUE(m_driver) << "no display on " << m_screen->name();
        // The listener is set before any window exists, so no event is lost.
        m_driver->set_listener(&m_listener);
    }

    // Releases the driver while the virtual display is still running.
    void TearDown() override { m_driver.reset(); }

    Idle pump() {
        // Handed to every wait, so the driver keeps dispatching its events while the test waits on
        // X tools, and the listener hears them.
        return [this] { m_driver->dispatch_pending(); };
    }

    // A shown window with the pattern as its surface, and its X window id.
    std::string open_window(const std::string& title, gfx::Rect outer,
                            display::WindowShape shape = display::WindowShape::rectangle,
                            bool show_in_taskbar = true) {
        // The fields run in the order rect, title, taskbar button, shape.
        display::WindowOptions options{outer, title, show_in_taskbar, shape};
        m_window = m_driver->create_window(options);
        m_surface = pattern_bitmap({outer.width, outer.height});
        // The whole surface is presented before the window is shown, so it has content when first
        // mapped.
        m_driver->present(m_window, *m_surface, {0, 0, outer.width, outer.height});
        m_driver->show(m_window);
        // The title is anchored with ^ and $ so that only this exact name matches, and
        // --onlyvisible waits until the window is mapped.
        std::optional<std::string> id =
            wait_for_window({"--onlyvisible", "--name", "^" + title + "$"}, patience, pump());
        // On failure, looks the window up again without the visibility filter and adds xwininfo's
        // report on it to the failure.
        if (!id) {
            std::vector<std::string> hidden = find_windows({"--name", "^" + title + "$"});
            ADD_FAILURE() << title << " never appeared; "
                          << (hidden.empty() ? "no such window"
                                             : run_tool({"xwininfo", "-id", hidden[0]}).output);
        }
        // An empty id on failure lets the later waits fail instead of the test stopping here.
        return id.value_or("");
    }

    bool wait_for_geometry(const std::string& id, gfx::Rect outer) {
        // The last field, true, asks for the window to be viewable.
        WindowGeometry expected{outer.x, outer.y, outer.width, outer.height, true};
        return wait_until([&] { return window_geometry(id, pump()) == expected; }, patience,
                          pump());
    }

    bool wait_for_events(const std::string& prefix, std::size_t count) {
        return wait_until([&] { return m_listener.only(prefix).size() >= count; }, patience,
                          pump());
    }

    // Lets the display deliver what is still on its way.
    void settle() {
        // The condition is never true, so this always pumps for the full 200 ms.
        wait_until([] { return false; }, 200ms, pump());
    }

    std::unique_ptr<VirtualDisplay> m_screen;
    std::unique_ptr<display::Driver> m_driver;
    RecordingListener m_listener;
    WindowHandle m_window = display::no_window;
    std::optional<gfx::Bitmap> m_surface;
};

TEST_F(GtkDriverTest, ShowsTheSurfaceUndecoratedAtItsGeometry) {
    gfx::Rect outer{100, 60, 320, 200};
    std::string id = open_window("plain", outer);
    // Geometry is checked before pixels, since a screenshot of a window not yet in place would
    // differ.
    ASSERT_TRUE(wait_for_geometry(id, outer));
    auto shows_surface = [&] {
        std::optional<Screenshot> screen = screenshot(pump());
        return screen && differing_pixels(*screen, outer, *m_surface) == 0;
    };
    EXPECT_TRUE(wait_until(shows_surface, patience, pump()));
    std::optional<Screenshot> screen = screenshot(pump());
    ASSERT_TRUE(screen);
    // 420,259 lies one pixel right of the window's last row: 100+320 = 420 and 60+200-1 = 259.
    EXPECT_EQ(screen->pixel(99, 60), 0u) << "nothing drawn beside the window";
    EXPECT_EQ(screen->pixel(420, 259), 0u);

    // Only the damaged part is copied: a change outside it stays unseen.
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x)
            m_surface->set_pixel(x, y, 0xFF204060);
    }
    // The rect is {x, y, width, height}: {10,20,30,40} covers x 10..39 and y 20..59, matching the
    // part of the expected bitmap repainted below.
    m_driver->present(m_window, *m_surface, {10, 20, 30, 40});
    gfx::Bitmap expected = pattern_bitmap({320, 200});
    for (int y = 20; y < 60; ++y) {
        for (int x = 10; x < 40; ++x)
            expected.set_pixel(x, y, 0xFF204060);
    }
    EXPECT_TRUE(wait_until(
        [&] {
            std::optional<Screenshot> now = screenshot(pump());
            return now && differing_pixels(*now, outer, expected) == 0;
        },
        patience, pump()));
    EXPECT_TRUE(m_listener.only("geometry").empty()) << "the window's own placing is no news";
}

TEST_F(GtkDriverTest, RoundedWindowIsShapedForDrawingAndInputWithoutTaskbarButton) {
    gfx::Rect outer{440, 250, 400, 300};
    // Taskbar button off, which the _NET_WM_STATE checks below look for.
    std::string id = open_window("loading", outer, display::WindowShape::rounded, false);
    ASSERT_TRUE(wait_for_geometry(id, outer));
    EXPECT_TRUE(wait_until(
        [&] {
            std::optional<Screenshot> screen = screenshot(pump());
            return screen &&
                   differing_pixels(*screen, outer, *m_surface, display::WindowShape::rounded) == 0;
        },
        patience, pump()));

    std::string state = window_property(id, "_NET_WM_STATE", pump());
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
    EXPECT_NE(state.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << state;
    // Owned by no hidden window, so that a window manager gives it the focus like any other.
    EXPECT_EQ(window_property(id, "WM_TRANSIENT_FOR", pump()).find("window id"), std::string::npos);

    // A press in the cut-off corner reaches nobody; one inside does.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "442", "252", "click", "1"}, pump()));
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "640", "252", "click", "1"}, pump()));
    ASSERT_TRUE(wait_for_events("press", 1));
    // Waits a little more, so that a press from the corner click, if delivered late, would also be
    // heard.
    settle();
    EXPECT_EQ(m_listener.only("press"), std::vector<std::string>{"press left 200,2 @640,252"});
}

TEST_F(GtkDriverTest, KeysArriveWithCtrlShiftAndAltToldApart) {
    std::string id = open_window("keys", {200, 200, 300, 200});
    // The wait for "active" makes sure the keys xdotool sends go to this window.
    m_driver->activate(m_window);
    ASSERT_TRUE(wait_for_events("active", 1));
    ASSERT_TRUE(
        xdotool({"key", "Escape", "ctrl+Escape", "shift+Escape", "alt+Escape", "a", "Return", "F5"},
                pump()));
    ASSERT_TRUE(wait_for_events("key", 7));
    EXPECT_EQ(m_listener.only("key"),
              (std::vector<std::string>{"key 27", "key 27 ctrl", "key 27 shift", "key 27 alt",
                                        "key 65", "key 13", "key 116"}));
}

TEST_F(GtkDriverTest, MousePressesDoubleClicksMotionAndWheel) {
    std::string id = open_window("mouse", {200, 100, 300, 200});
    ASSERT_TRUE(wait_for_geometry(id, {200, 100, 300, 200}));
    // All later clicks and wheel turns happen at this spot, 10,20 in the window, which is why
    // every expected line carries it.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "210", "120"}, pump()));
    ASSERT_TRUE(wait_for_events("move", 1));
    EXPECT_EQ(m_listener.only("move").back(), "move 10,20 @210,120");

    // The third press of a quick triple is a plain press again.
    ASSERT_TRUE(xdotool({"click", "--repeat", "3", "--delay", "50", "1"}, pump()));
    // Ctrl is held around the right click, so both its press and its release carry " ctrl".
    ASSERT_TRUE(xdotool({"keydown", "ctrl", "click", "3", "keyup", "ctrl"}, pump()));
    // Button 4 is one wheel step up (+120) and button 5 one step down (-120).
    ASSERT_TRUE(xdotool({"click", "4", "click", "5", "click", "5"}, pump()));
    ASSERT_TRUE(wait_for_events("wheel", 3));
    settle();
    std::vector<std::string> heard;
    for (const std::string& event : m_listener.events) {
        // Moves and activation changes are left out, since how many of them arrive is up to the
        // server.
        if (event.rfind("move", 0) != 0 && event.rfind("active", 0) != 0)
            heard.push_back(event);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "press left 10,20 @210,120",
                         "release left 10,20 @210,120",
                         "double left 10,20 @210,120",
                         "release left 10,20 @210,120",
                         "press left 10,20 @210,120",
                         "release left 10,20 @210,120",
                         "press right 10,20 @210,120 ctrl",
                         "release right 10,20 @210,120 ctrl",
                         "wheel 120 10,20 @210,120",
                         "wheel -120 10,20 @210,120",
                         "wheel -120 10,20 @210,120",
                     }));

    // 5,5 lies outside the window at 200,100, so the pointer leaving must be reported.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "5", "5"}, pump()));
    EXPECT_TRUE(wait_for_events("leave", 1));
}

TEST_F(GtkDriverTest, MovesBySomeoneElseAreReportedAndOwnRequestsAreNot) {
    std::string id = open_window("moved", {100, 100, 300, 200});
    ASSERT_TRUE(wait_for_geometry(id, {100, 100, 300, 200}));
    m_driver->set_rect(m_window, {200, 150, 360, 240});
    ASSERT_TRUE(wait_for_geometry(id, {200, 150, 360, 240}));
    settle();
    // The driver's own set_rect must not come back as a geometry event.
    EXPECT_TRUE(m_listener.only("geometry").empty());

    // windowmove keeps the size set before (360x240), and windowsize keeps the new position, hence
    // the two expected lines.
    ASSERT_TRUE(xdotool({"windowmove", id, "50", "40"}, pump()));
    ASSERT_TRUE(wait_for_events("geometry", 1));
    ASSERT_TRUE(xdotool({"windowsize", id, "250", "120"}, pump()));
    ASSERT_TRUE(wait_for_events("geometry", 2));
    settle();
    EXPECT_EQ(m_listener.only("geometry"),
              (std::vector<std::string>{"geometry 50,40 360x240", "geometry 50,40 250x120"}));
}

TEST_F(GtkDriverTest, ClosingTheDisplayTakesTheWindowsAway) {
    open_window("closing", {10, 10, 50, 50});
    m_driver->close_display();
    EXPECT_TRUE(find_windows({"--name", "^closing$"}).empty());
}

TEST_F(GtkDriverTest, ScreenSizeAndWorkArea) {
    EXPECT_EQ(m_driver->primary_screen_size(),
              (gfx::Size{VirtualDisplay::width, VirtualDisplay::height}));
    // A rect far off the screen still maps to the one screen's full area.
    EXPECT_EQ(m_driver->work_area_nearest({5000, 5000, 10, 10}),
              (gfx::Rect{0, 0, VirtualDisplay::width, VirtualDisplay::height}));
}

TEST_F(GtkDriverTest, TimersPostedTasksQuitAndUnwinding) {
    int ticks = 0;
    // The timer stops itself on its third tick; settle later checks that no fourth tick follows.
    display::TimerId timer = m_driver->start_timer(5ms, [&] {
        if (++ticks == 3)
            m_driver->stop_timer(timer); // from inside its own tick
    });
    std::vector<int> order;
    // Tasks posted from another thread must run in posting order. The quit is posted last, so all
    // 100 tasks run before run() returns.
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            m_driver->post([&order, i] { order.push_back(i); });
        m_driver->post([&] { m_driver->quit(); });
    });
    m_driver->run();
    poster.join();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[i], i);
    // run() may return before three ticks have passed, so pumping goes on until they have.
    EXPECT_TRUE(wait_until([&] { return ticks >= 3; }, patience, pump()));
    settle();
    EXPECT_EQ(ticks, 3);

    // An exception that leaves a task ends the loop and comes out of run().
    m_driver->post([] { throw std::runtime_error("end"); });
    m_driver->post([&] { order.push_back(-1); });
    EXPECT_THROW(m_driver->run(), std::runtime_error);
    // The quit is posted behind the -1 task, so that task runs before the loop ends.
    m_driver->post([&] { m_driver->quit(); });
    m_driver->run();
    EXPECT_EQ(order.back(), -1) << "the tasks behind it still run";
}

// The error box for the worker: modal, with its caption as title, while the loop goes on.
TEST_F(GtkDriverTest, MessageBoxForAWorkerWhileTheLoopGoesOn) {
    display::MessageBoxRequest request;
    // Non-ASCII text and caption, so the title check below also covers how the driver passes the
    // caption on to the window title.
    request.text = "请把";
    request.caption = "信息：";
    request.icon = display::MessageBoxIcon::error;
    std::atomic<bool> answered_ok = false;
    // message_box blocks the worker thread until the box is answered.
    std::thread worker(
        [&] { answered_ok = m_driver->message_box(request) == display::MessageBoxAnswer::ok; });
    int ticks = 0;
    // The timer ticks only if the main loop keeps running while the box is open.
    display::TimerId timer = m_driver->start_timer(10ms, [&] { ++ticks; });

    std::optional<std::string> box =
        wait_for_window({"--onlyvisible", "--name", "."}, patience, pump());
    // A joinable std::thread that is destroyed calls std::terminate, so the thread is detached
    // before the ASSERT can leave the test.
    if (!box)
        worker.detach(); // it waits for a box that never came
    ASSERT_TRUE(box);
    EXPECT_NE(window_property(*box, "_NET_WM_NAME", pump()).find("\"信息：\""), std::string::npos);
    EXPECT_NE(window_property(*box, "_NET_WM_STATE", pump()).find("_NET_WM_STATE_MODAL"),
              std::string::npos);
    int ticks_before = ticks;
    // More than two ticks after the box appeared show that the loop went on.
    EXPECT_TRUE(wait_until([&] { return ticks > ticks_before + 2; }, patience, pump()));
    EXPECT_FALSE(answered_ok);

    // Presses Return on the box again and again until the worker has its answer.
    bool answered = press_key_until(
        *box, "Return", [&] { return answered_ok.load(); }, patience, pump());
    if (!answered)
        worker.detach();
    ASSERT_TRUE(answered);
    worker.join();
    m_driver->stop_timer(timer);
}

// On the user-interface thread the box runs a nested loop, in which posted tasks go on.
TEST_F(GtkDriverTest, MessageBoxOnTheUserInterfaceThreadKeepsTasksRunning) {
    std::atomic<int> ran = 0;
    std::atomic<bool> answered_ok = false;
    // Called from a posted task, so the box is opened on the user-interface thread inside run();
    // quit follows once it is answered.
    m_driver->post([&] {
        answered_ok = m_driver->message_box({"text", "box"}) == display::MessageBoxAnswer::ok;
        m_driver->quit();
    });
    // Plays the user from another thread. Its waits get no pump, because run() on the test thread
    // does the dispatching.
    std::thread user([&] {
        std::optional<std::string> box =
            wait_for_window({"--onlyvisible", "--name", "^box$"}, patience);
        // Posted while the box is up, so they can run only inside the box's nested loop.
        for (int i = 0; i < 10; ++i)
            m_driver->post([&] { ++ran; });
        wait_until([&] { return ran == 10; }, patience);
        if (!box || !press_key_until(
                        *box, "Escape", [&] { return answered_ok.load(); }, patience)) {
            ADD_FAILURE() << "the box could not be answered";
            // Ends the process at once, because run() would never return without an answer.
            std::_Exit(1); // the loop would wait for it for ever
        }
    });
    m_driver->run();
    user.join();
    EXPECT_EQ(ran, 10);
    EXPECT_TRUE(answered_ok);
}

class GtkDriverWithWindowManagerTest : public GtkDriverTest {
protected:
    void SetUp() override {
        GtkDriverTest::SetUp();
        // HasFatalFailure keeps a failed base SetUp from reaching m_screen.
        if (!HasFatalFailure() && !m_screen->start_window_manager())
            GTEST_SKIP() << "no window manager (openbox) on the virtual display";
    }
};

TEST_F(GtkDriverWithWindowManagerTest, MaximiseRestoreAndMinimiseWithoutEchoes) {
    gfx::Rect outer{100, 100, 300, 200};
    std::string id = open_window("managed", outer);
    ASSERT_TRUE(wait_for_geometry(id, outer));

    m_driver->maximize(m_window);
    gfx::Rect work_area = m_driver->work_area_nearest(outer);
    // The driver's caller sets the rect itself after maximize; the test then checks the window
    // manager's state atom.
    m_driver->set_rect(m_window, work_area);
    ASSERT_TRUE(wait_for_geometry(id, work_area));
    EXPECT_NE(window_property(id, "_NET_WM_STATE", pump()).find("MAXIMIZED_HORZ"),
              std::string::npos);

    m_driver->restore(m_window);
    // Centred on a 1280x800 screen: (1280-300)/2 = 490 and (800-200)/2 = 300.
    gfx::Rect centred{(1280 - 300) / 2, (800 - 200) / 2, 300, 200};
    m_driver->set_rect(m_window, centred);
    ASSERT_TRUE(wait_for_geometry(id, centred));

    m_driver->minimize(m_window);
    // A minimised window is no longer viewable.
    EXPECT_TRUE(wait_until(
        [&] { return window_geometry(id, pump()).value_or(WindowGeometry{}).viewable == false; },
        patience, pump()));
    settle();
    // The driver's own maximise, restore and minimise must produce no geometry or state events.
    EXPECT_EQ(m_listener.only("geometry"), std::vector<std::string>{});
    EXPECT_EQ(m_listener.only("state"), std::vector<std::string>{});

    // The user brings it back through the window manager: that is news.
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", id}, pump()));
    ASSERT_TRUE(wait_for_events("state", 1));
    EXPECT_EQ(m_listener.only("state"), std::vector<std::string>{"state normal"});
}

TEST_F(GtkDriverWithWindowManagerTest, MoveAndSizingByTheWindowManagerFromAPress) {
    gfx::Rect outer{100, 100, 300, 200};
    std::string id = open_window("dragged", outer);
    ASSERT_TRUE(wait_for_geometry(id, outer));

    ASSERT_TRUE(xdotool({"mousemove", "--sync", "200", "110", "mousedown", "1"}, pump()));
    ASSERT_TRUE(wait_for_events("press", 1));
    // The button is still down, so the window manager takes over the move from the press at
    // 200,110.
    m_driver->begin_move(m_window, {200, 110});
    ASSERT_TRUE(drag_until_following(id, 250, 150, 260, 160, pump()));
    // The pointer ends 60 right and 50 down of the press (260,160 against 200,110), so the window
    // moves from 100,100 to 160,150.
    ASSERT_TRUE(wait_for_geometry(id, {160, 150, 300, 200}));
    ASSERT_TRUE(wait_for_events("geometry", 1));
    EXPECT_EQ(m_listener.only("geometry").back(), "geometry 160,150 300x200");
    // The window manager saw the release; the window hears that its press is over.
    EXPECT_EQ(m_listener.only("release"), std::vector<std::string>{"release left 100,10 @200,110"});

    // 459,349 is the moved window's bottom-right pixel: 160+300-1 and 150+200-1.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "459", "349", "mousedown", "1"}, pump()));
    ASSERT_TRUE(wait_for_events("press", 2));
    m_driver->begin_resize(m_window, display::ResizeEdge::bottom_right, {459, 349});
    ASSERT_TRUE(drag_until_following(id, 480, 370, 500, 390, pump()));
    // The pointer ends 41 further each way (500,390), so the size grows from 300x200 to 341x241.
    EXPECT_TRUE(
        wait_until([&] { return m_listener.only("geometry").back() == "geometry 160,150 341x241"; },
                   patience, pump()))
        << m_listener.only("geometry").back();
}

// A click that is already over starts nothing that would follow the pointer.
TEST_F(GtkDriverWithWindowManagerTest, NoMoveFromAPressAlreadyReleased) {
    gfx::Rect outer{100, 100, 300, 200};
    std::string id = open_window("clicked", outer);
    ASSERT_TRUE(wait_for_geometry(id, outer));
    // The click is already released when begin_move is called.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "200", "110", "click", "1"}, pump()));
    ASSERT_TRUE(wait_for_events("release", 1));
    m_driver->begin_move(m_window, {200, 110});
    settle();
    // 300,210 is 200,110 inside the unmoved window, so the second press shows that the window
    // stayed in place rather than following the pointer.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", "300", "210", "click", "1"}, pump()));
    ASSERT_TRUE(wait_for_events("release", 2));
    EXPECT_EQ(m_listener.only("press"), (std::vector<std::string>{"press left 100,10 @200,110",
                                                                  "press left 200,110 @300,210"}));
    EXPECT_EQ(window_geometry(id, pump()), (WindowGeometry{100, 100, 300, 200, true}));
}

} // namespace
} // namespace realwindow
