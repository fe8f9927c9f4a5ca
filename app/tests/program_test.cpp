// The program's life on the headless display: its three ordinary endings, each releasing the
// globals once and ending with exit code 0, and the floating-point reset.

#include "app/globals.h"
#include "app/program.h"
#include "app/testing/free_globals_count.h"
#include "forms/ids.h"
#include "forms/program_forms.h"
#include "platform/files/program_path.h"
#include "platform/files/run_directory.h"
#include "platform/files/testing/temporary_folder.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/testing/test_application.h"

#include <cfenv>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <cstdint>
#include <xmmintrin.h>
#endif

namespace app {
namespace {

namespace fs = std::filesystem;
using runtime::testing::TestApplication;

// The remembered-path file; a UTF-8 name, which a narrow string is not on Windows.
const fs::path remembered_path_file = u8"lumora\u8DEF\u5F84.txt"; // lumora路径.txt

// A program folder of its own under a fresh temporary folder, at `relative`.
class ProgramFolder {
public:
    explicit ProgramFolder(const fs::path& relative) : m_folder(m_root.path() / relative) {
        fs::create_directories(m_folder);
    }

    const fs::path& path() const { return m_folder; }
    // The Windows form of a path here: Z: for the root, backslashes between the names.
    static std::string windows(const fs::path& path) {
        return files::program_path(path).value_or(std::string());
    }

private:
    files::testing::TemporaryFolder m_root;
    fs::path m_folder;
};

class ProgramTest : public ::testing::Test {
protected:
    void start(const ProgramFolder& folder) {
        files::set_run_directory(ProgramFolder::windows(folder.path()));
        kit::register_kit_controls();
        m_runs_before = testing::free_globals_runs();
        m_app = std::make_unique<TestApplication>(runtime::testing::TestApplicationOptions{
            .templates = forms::program_forms(),
            .entry = testing::program_entry_counting_free_globals,
        });
    }

    // The remembered path names a cache that is not there: the list stays empty and the main
    // window is shown once the loader is done.
    void start_and_load(const ProgramFolder& folder) {
        std::ofstream(folder.path() / remembered_path_file, std::ios::binary)
            << ProgramFolder::windows(folder.path() / "missing.json");
        start(folder);
        ASSERT_TRUE(TestApplication::wait_until([] {
            return runtime::read_unit_int(forms::MainWindow, runtime::ControlId::window,
                                          runtime::CommonProperty::visible) != 0;
        }));
        ASSERT_TRUE(m_app->wait_until_idle());
    }

    void expect_ended_once() {
        EXPECT_EQ(m_app->wait_for_exit(), 0);
        EXPECT_EQ(testing::free_globals_runs() - m_runs_before, 1);
        EXPECT_EQ(g_preview_images, nullptr);
    }

    std::unique_ptr<TestApplication> m_app;
    int m_runs_before = 0;
};

TEST_F(ProgramTest, CloseButtonEndsWithCodeZeroAfterReleasingTheGlobalsOnce) {
    ProgramFolder folder("Steam/Tool");
    start_and_load(folder);
    m_app->click(forms::MainWindow, {762 + 12, 16});
    expect_ended_once();
}

TEST_F(ProgramTest, EscOnTheMainWindowAfterLoadingEndsTheProgramOnce) {
    ProgramFolder folder("Steam/Tool");
    start_and_load(folder);
    EXPECT_FALSE(runtime::is_window_loaded(forms::LoadingWindow));
    m_app->press_key(forms::MainWindow, display::Key::escape);
    expect_ended_once();
}

TEST_F(ProgramTest, OutsideSteamEndingReleasesTheGlobalsOnce) {
    ProgramFolder folder("Elsewhere/Tool");
    start(folder);
    ASSERT_TRUE(m_app->display().wait_for_message_box(TestApplication::hang_bound));
    EXPECT_EQ(testing::free_globals_runs(), m_runs_before);
    m_app->display().answer_message_box();
    expect_ended_once();
    EXPECT_FALSE(fs::exists(folder.path() / remembered_path_file));
}

TEST(ProgramRoutines, StartRoutineFrameReturnsZero) {
    EXPECT_EQ(run_start_routine(), 0);
}

// Which exceptions trap is set through the C library on this system. On Windows the runtime's
// control word, the x87 unit and the SSE unit each hold masks of their own, and all must end
// masked.
#ifdef _WIN32
__attribute__((target("sse"))) unsigned sse_control_word() {
    return _mm_getcsr();
}
__attribute__((target("sse"))) void set_sse_control_word(unsigned word) {
    _mm_setcsr(word);
}
std::uint16_t x87_control_word() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}
void unmask_exceptions() {
    _controlfp(static_cast<unsigned>(~(_EM_ZERODIVIDE | _EM_INVALID)) & _MCW_EM, _MCW_EM);
    std::uint16_t x87_unmasked = x87_control_word() & ~0x5u; // invalid and zero-divide
    asm volatile("fldcw %0" : : "m"(x87_unmasked));
    set_sse_control_word(sse_control_word() & ~(_MM_MASK_INVALID | _MM_MASK_DIV_ZERO));
}
bool exceptions_masked() {
    constexpr unsigned x87_masks = 0x3F;
    return (_controlfp(0, 0) & _MCW_EM) == _MCW_EM &&
           (x87_control_word() & x87_masks) == x87_masks &&
           (sse_control_word() & _MM_MASK_MASK) == _MM_MASK_MASK;
}
#else
void unmask_exceptions() {
    feenableexcept(FE_DIVBYZERO | FE_INVALID);
}
bool exceptions_masked() {
    return fegetexcept() == 0;
}
#endif

TEST(ProgramRoutines, FloatingPointResetRoundsToNearestWithExceptionsMasked) {
    std::fesetround(FE_UPWARD);
    unmask_exceptions();
    reset_floating_point();
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_TRUE(exceptions_masked());
}

} // namespace
} // namespace app
