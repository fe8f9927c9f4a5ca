// The main window once the list is shown: its layout, the three title-bar buttons, Esc, and the
// loading window kept beside it.

#include "app/testing/free_globals_count.h"
#include "forms/ids.h"
#include "platform/kit/properties.h"
#include "platform/runtime/runtime.h"
#include "program_tests/program_run.h"

#include <gtest/gtest.h>

namespace program_tests {
namespace {

using runtime::CommonProperty;
using runtime::ControlId;

// The maximise button's caption, first while the window is in its normal state, then while it is
// maximised.
const text::Text maximize_caption = "\xB4\xF3"; // 大
const text::Text restore_caption = "\xD6\xD0";  // 中

// The headless screen: 1920 x 1080 with a work area 40 rows shorter.
constexpr gfx::Rect work_area{0, 0, 1920, 1040};
// Centred on the whole screen, not the work area: ((1920 - 791) / 2, (1080 - 544) / 2) = (564,
// 268).
constexpr gfx::Rect centred_main_window{(1920 - 791) / 2, (1080 - 544) / 2, 791, 544};

// A control's rectangle from its four common properties, as the program itself reads them.
gfx::Rect rect_of(runtime::WindowId window, ControlId control) {
    auto read = [&](CommonProperty p) { return runtime::read_unit_int(window, control, p); };
    return {read(CommonProperty::left), read(CommonProperty::top), read(CommonProperty::width),
            read(CommonProperty::height)};
}

// Integer centre, for example x + 12 for a 24-wide button.
gfx::Point centre_of(ControlId control) {
    gfx::Rect r = rect_of(forms::MainWindow, control);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The values used below are 0 for normal, 2 for minimised and 3 for maximised.
std::int32_t window_state() {
    return runtime::read_unit_int(forms::MainWindow, ControlId::window,
                                  runtime::WindowProperty::window_state);
}

text::Text maximize_button_caption() {
    return runtime::read_unit_text(forms::MainWindow, forms::maximize_button,
                                   kit::ButtonExProperty::caption);
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        fs::path program_folder = m_root.path() / "Tools";
        fs::path cache = m_root.path() / "workshopcache.json";
        write_cache(cache, {{"t", "1 MB", "Z:/nowhere/v.mp4", ""}});
        write_remembered_path(program_folder, demo::cache_spelling(cache));
        m_run = std::make_unique<ProgramRun>(program_folder);
        ASSERT_TRUE(m_run->wait_until_shown());
    }

    // Waiting for idle after the click lets later property reads see the handled click.
    bool click(ControlId button) {
        return m_run->app().click(forms::MainWindow, centre_of(button)) &&
               m_run->app().wait_until_idle();
    }

    // Worked at width 791: the list is 791 wide from row 32, and the buttons' left edges are at
    // 762, 728 and 696 on row 4. The list height is clamped at 0 when the window is shorter than
    // 32 rows.
    void expect_layout_for(gfx::Size size) {
        EXPECT_EQ(rect_of(forms::MainWindow, forms::video_list),
                  (gfx::Rect{0, 32, size.width, std::max(0, size.height - 32)}));
        EXPECT_EQ(rect_of(forms::MainWindow, forms::close_button),
                  (gfx::Rect{size.width - 29, 4, 24, 24}));
        EXPECT_EQ(rect_of(forms::MainWindow, forms::maximize_button),
                  (gfx::Rect{size.width - 63, 4, 24, 24}));
        EXPECT_EQ(rect_of(forms::MainWindow, forms::minimize_button),
                  (gfx::Rect{size.width - 95, 4, 24, 24}));
    }

    display::WindowHandle main_handle() { return *m_run->app().handle(forms::MainWindow); }

    TemporaryFolder m_root;
    std::unique_ptr<ProgramRun> m_run;
};

TEST_F(MainWindowTest, StandsCentredWithTheTemplateLayout) {
    EXPECT_EQ(rect_of(forms::MainWindow, ControlId::window), centred_main_window);
    expect_layout_for({791, 544});
    EXPECT_EQ(maximize_button_caption(), maximize_caption);
}

// The window is first moved to (10, 20), so the restoring click must centre it instead of just
// returning it to where it was.
TEST_F(MainWindowTest, MaximiseFillsTheWorkAreaAndTheSecondClickRestoresAndCentres) {
    m_run->display().system_set_rect(main_handle(), {10, 20, 791, 544});
    ASSERT_TRUE(m_run->app().wait_until_idle());

    ASSERT_TRUE(click(forms::maximize_button));
    EXPECT_EQ(window_state(), 3);
    EXPECT_EQ(rect_of(forms::MainWindow, ControlId::window), work_area);
    expect_layout_for({work_area.width, work_area.height});
    EXPECT_EQ(maximize_button_caption(), restore_caption);

    ASSERT_TRUE(click(forms::maximize_button));
    EXPECT_EQ(window_state(), 0);
    EXPECT_EQ(rect_of(forms::MainWindow, ControlId::window), centred_main_window);
    expect_layout_for({791, 544});
    EXPECT_EQ(maximize_button_caption(), maximize_caption);
}

// The window is maximised through its property, not the button; the button then restores it and
// its caption follows the state.
TEST_F(MainWindowTest, AWindowMaximisedByOtherMeansIsRestoredByTheNextClick) {
    runtime::write_unit_property(forms::MainWindow, ControlId::window,
                                 runtime::WindowProperty::window_state, 3);
    ASSERT_TRUE(m_run->app().wait_until_idle());
    ASSERT_EQ(window_state(), 3);
    ASSERT_TRUE(click(forms::maximize_button));
    EXPECT_EQ(window_state(), 0);
    EXPECT_EQ(maximize_button_caption(), maximize_caption);
}

// The iconic size leaves no room below the 32-row strip, so the clamped list height is 0;
// restoring lays the template size out again.
TEST_F(MainWindowTest, MinimiseLaysTheListOutForTheIconicSizeAndRestoringLaysItOutAgain) {
    ASSERT_TRUE(click(forms::minimize_button));
    EXPECT_EQ(window_state(), 2);
    EXPECT_EQ(rect_of(forms::MainWindow, forms::video_list).height, 0);

    m_run->display().system_set_state(main_handle(), display::WindowState::normal);
    ASSERT_TRUE(m_run->app().wait_until_idle());
    EXPECT_EQ(window_state(), 0);
    expect_layout_for({791, 544});
}

// The main window's right edge is 100 + 791 = 891, and the loading window takes that x and the
// main window's top, 50.
TEST_F(MainWindowTest, KeepsAnOpenLoadingWindowAgainstItsRightEdge) {
    ASSERT_TRUE(runtime::load_window(forms::LoadingWindow));
    m_run->display().system_set_rect(main_handle(), {100, 50, 791, 544});
    ASSERT_TRUE(m_run->app().wait_until_idle());
    gfx::Rect loading = rect_of(forms::LoadingWindow, ControlId::window);
    EXPECT_EQ(loading.x, 891);
    EXPECT_EQ(loading.y, 50);
}

struct EndingCase {
    const char* name;
    std::function<bool(ProgramRun&)> act;
};

class Ending : public MainWindowTest, public testing::WithParamInterface<EndingCase> {};

// Both the close button and Esc end with code 0 and free the globals exactly once.
TEST_P(Ending, EndsWithCodeZeroAndFreesTheGlobalsOnce) {
    int before = app::testing::free_globals_runs();
    ASSERT_TRUE(GetParam().act(*m_run));
    EXPECT_EQ(m_run->app().wait_for_exit(), 0);
    EXPECT_EQ(app::testing::free_globals_runs(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ending,
                         testing::Values(EndingCase{"CloseButton",
                                                    [](ProgramRun& run) {
                                                        return run.app().click(
                                                            forms::MainWindow,
                                                            centre_of(forms::close_button));
                                                    }},
                                         EndingCase{"Esc",
                                                    [](ProgramRun& run) {
                                                        return run.app().press_key(
                                                            forms::MainWindow,
                                                            display::Key::escape);
                                                    }}),
                         [](const auto& info) { return info.param.name; });

// While loading, the hidden main window's load-time move leaves the loading window centred.
TEST(MainWindowWhileLoading, LeavesTheLoadingWindowCentredOnTheScreen) {
    TemporaryFolder root;
    fs::path program_folder = root.path() / "Tools";
    fs::path cache = root.path() / "workshopcache.json";
    write_cache(cache, {{"t", "1 MB", "Z:/nowhere/v.mp4", ""}});
    write_remembered_path(program_folder, demo::cache_spelling(cache));
    // With the loader held, the 400 x 300 loading window stays at ((1920 - 400) / 2, (1080 - 300)
    // / 2) = (760, 390), and the main window stays hidden.
    ProgramRun run(program_folder, {.hold_loader = true});
    ASSERT_TRUE(run.wait_until_held());
    EXPECT_EQ(rect_of(forms::LoadingWindow, ControlId::window),
              (gfx::Rect{(1920 - 400) / 2, (1080 - 300) / 2, 400, 300}));
    EXPECT_FALSE(run.main_window_visible());
}

} // namespace
} // namespace program_tests
