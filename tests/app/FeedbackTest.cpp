// The feedback table on the display: which window each operation shows, at which opacity, which
// way the real animation thread fades it, and what the windows look like when the closure runs.
#include "support/FeedbackWindows.h"

#include "app/Director.h"
#include "app/DirectorFakes.h"

#include <cstring>
#include <string>

#include "component/ExeFolder.h"
#include "gfx/PngReader.h"

namespace {

// Registered during static initialisation so the environment is in place before any test runs;
// googletest owns the object, and the pointer is kept only to force the call.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new FeedbackEnvironment);

enum class Op { TurboOn, TurboOff, Warning };

// One row of the table below: the operation and its two settings, what the GUI thread sees as the
// call returns, the fade the animation thread performs, and the windows as the closure finds them.
struct FeedbackCase {
    const char* name;
    Op op;
    // The display and status settings handed to ShowTurboOn and ShowTurboOff; the warning takes
    // neither, and its row leaves both false.
    bool osd, status;
    // Expected right after the call, on the GUI thread.
    bool osdShown;
    // Compared only where osdShown is true, so rows without a display carry osdWarning here
    // without it being checked.
    OsdImage image;
    // The thread's fade.
    uint32_t target;
    bool fadeOut;
    // Full opacity of the fade: 255 for the display, 120 for the status window, the same 120 that
    // ShowStatus gives the status window in the test further down.
    uint32_t maximum;
    // The windows when the closure runs.
    bool osdAtClosure, statusAtClosure;
};

// Turbo off with the status setting leaves the status window up at the closure when the display
// runs the fade, and fades it out when there is no display; turbo on with only the status setting
// fades it in (fadeOut false), so it is up at the closure.
const FeedbackCase kCases[] = {
    {"OnWithOsdAndStatus", Op::TurboOn, true, true, true, osdTurboOn, fadeOsd, true, 255, false, false},
    {"OnWithOsdOnly", Op::TurboOn, true, false, true, osdTurboOn, fadeOsd, true, 255, false, false},
    {"OnStatusOnly", Op::TurboOn, false, true, false, osdWarning, fadeStatus, false, 120, false, true},
    {"OnNeither", Op::TurboOn, false, false, false, osdWarning, fadeNothing, false, 255, false, false},
    {"OffWithOsdAndStatus", Op::TurboOff, true, true, true, osdTurboOff, fadeOsd, true, 255, false, true},
    {"OffWithOsdOnly", Op::TurboOff, true, false, true, osdTurboOff, fadeOsd, true, 255, false, false},
    {"OffStatusOnly", Op::TurboOff, false, true, false, osdWarning, fadeStatus, true, 120, false, false},
    {"OffNeither", Op::TurboOff, false, false, false, osdWarning, fadeNothing, true, 255, false, false},
    {"Warning", Op::Warning, false, false, true, osdWarning, fadeOsd, true, 255, false, false},
};

// Each row runs as its own test, so SetUp rebuilds the starting windows instead of inheriting them
// from an earlier case.
class FeedbackTable : public ::testing::TestWithParam<FeedbackCase> {
protected:
    // Turbo off starts from turbo on: the status window is up when its setting is on.
    void SetUp() override {
        const FeedbackCase& c = GetParam();
        // Hidden first so that a status window left up by an earlier row or test cannot leak into
        // this one.
        OsdManipulator::Instance().HideStatus();
        if (c.op == Op::TurboOff && c.status) OsdManipulator::Instance().ShowStatus();
        // Runs pending window messages so the starting windows are settled before the case calls
        // the operation.
        Application().ProcessMessages();
    }
    // Exactly one branch matches the row's op, so the closure is moved at most once.
    void Start(TFinishedEvent closure) {
        const FeedbackCase& c = GetParam();
        OsdManipulator& feedback = OsdManipulator::Instance();
        if (c.op == Op::TurboOn) feedback.ShowTurboOn(c.osd, c.status, std::move(closure));
        if (c.op == Op::TurboOff) feedback.ShowTurboOff(c.osd, c.status, std::move(closure));
        if (c.op == Op::Warning) feedback.ShowWarning(std::move(closure));
    }
    // Collects every fade step and what the closure saw; a new one exists for each row because the
    // fixture is rebuilt per test.
    StepRecorder recorder;
};

TEST_P(FeedbackTable, WindowsOpacityFadeAndClosure) {
    const FeedbackCase& c = GetParam();
    // Taken before the call so the status window can be checked as unchanged wherever it is not
    // the fade's target.
    const bool statusBefore = g_StatusForm->Visible();
    Start(recorder.Closure());

    // The call returns while the animation is still running; the fade itself happens on another
    // thread.
    EXPECT_TRUE(OsdManipulator::Instance().IsAnimating());
    EXPECT_EQ(g_OsdForm->Visible(), c.osdShown);
    if (c.osdShown) {
        EXPECT_EQ(OsdLayout::Instance().Shown(), c.image);
        // The display appears at once at full opacity, and the fade lowers it from there.
        EXPECT_EQ(OsdLayout::Instance().Alpha(), 255);
    }
    // A status fade-in puts its window up from the thread; the rest leave the status window as it was.
    if (c.target != fadeStatus) EXPECT_EQ(g_StatusForm->Visible(), statusBefore);

    OsdManipulator::Instance().WaitForAnimationEnd();
    EXPECT_FALSE(OsdManipulator::Instance().IsAnimating());

    // Asserted rather than expected because back() is read below; fadeNothing rows must record
    // steps as well.
    ASSERT_FALSE(recorder.steps.empty());
    // The status window is changed on the GUI thread only; the display by the animation thread.
    for (DWORD thread : recorder.stepThreads) EXPECT_EQ(thread == GetCurrentThreadId(), c.target == fadeStatus);
    uint32_t previous = 0;
    for (const FadeStep& step : recorder.steps) {
        EXPECT_EQ(step.target, c.target);
        // previous starts at 0, so the first recorded step must be at least 1; gaps are allowed,
        // since only the order is checked.
        EXPECT_GT(step.step, previous) << "steps only move forward, and step 0 is never applied";
        EXPECT_LT(step.step, kFadeSteps);
        // A step may arrive late but not early: step 3 must not be recorded before 3 × kFadeStepMs
        // has passed.
        EXPECT_GE(step.elapsed, step.step * kFadeStepMs) << "no step before its boundary";
        EXPECT_EQ(step.alpha, FadeValue(c.maximum, step.step, c.fadeOut));
        previous = step.step;
    }
    // The window keeps the opacity of the last step applied, whichever step that was.
    if (c.target == fadeOsd) EXPECT_EQ(OsdLayout::Instance().Alpha(), recorder.steps.back().alpha);
    if (c.target == fadeStatus) EXPECT_EQ(StatusLayout::Instance().Alpha(), recorder.steps.back().alpha);

    // Asserted because the checks below read what the closure recorded.
    ASSERT_TRUE(recorder.view.ran);
    EXPECT_NE(recorder.view.thread, GetCurrentThreadId()) << "the closure runs on the animation thread";
    EXPECT_EQ(recorder.view.busy, 1) << "and before the busy flag is cleared";
    EXPECT_EQ(recorder.view.stepsBefore, recorder.steps.size()) << "after the whole fade";
    EXPECT_EQ(recorder.view.osdVisible, c.osdAtClosure);
    EXPECT_EQ(recorder.view.statusVisible, c.statusAtClosure);
}

// Each test is named after its row, giving names such as
// Feedback/FeedbackTable.WindowsOpacityFadeAndClosure/OnStatusOnly.
INSTANTIATE_TEST_SUITE_P(Feedback, FeedbackTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FeedbackCase>& info) { return std::string(info.param.name); });

TEST(FadeValues, OutFromFullAndFromStatusInToStatus) {
    struct Row {
        uint32_t maximum;
        bool fadeOut;
        uint32_t step;
        uint8_t alpha;
    };
    // Pins both ends of each fade: a 255 fade-out gives 249 at step 1 and 5 at step 49, and the
    // 120 fade-in mirrors the 120 fade-out (2 and 117 at opposite ends).
    const Row rows[] = {
        {255, true, 1, 249}, {255, true, 2, 244}, {255, true, 48, 10}, {255, true, 49, 5},
        {120, true, 1, 117}, {120, true, 2, 115}, {120, true, 49, 2},
        {120, false, 1, 2},  {120, false, 2, 4},  {120, false, 49, 117},
    };
    for (const Row& r : rows) EXPECT_EQ(FadeValue(r.maximum, r.step, r.fadeOut), r.alpha) << r.maximum << " step " << r.step;
    // Every adjacent pair of steps from 1 to kFadeSteps - 1 must differ strictly, for both
    // maximums and both directions, so no step repeats the opacity of the one before it.
    for (uint32_t n = 1; n + 1 < kFadeSteps; ++n) {
        EXPECT_LT(FadeValue(255, n + 1, true), FadeValue(255, n, true));
        EXPECT_LT(FadeValue(120, n + 1, true), FadeValue(120, n, true));
        EXPECT_GT(FadeValue(120, n + 1, false), FadeValue(120, n, false));
    }
}

TEST(StatusWindow, ShowPlacesItTopRightAtStatusOpacityEvenWhenAlreadyVisible) {
    OsdManipulator& feedback = OsdManipulator::Instance();
    // Run twice so that the second Show meets an already visible window and must still move it and
    // reset its opacity.
    for (int i = 0; i < 2; ++i) {
        // Opacity and position are disturbed first, so the checks below show that Show sets them
        // again.
        StatusLayout::Instance().SetAlpha(30);
        SetWindowPos(g_StatusForm->Handle(), nullptr, 5, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        feedback.ShowStatus();
        RECT rect;
        GetWindowRect(g_StatusForm->Handle(), &rect);
        // 150 pixels wide and 10 pixels in from the right and from the top: on a 1024-wide screen
        // the left edge is 864.
        EXPECT_EQ(rect.left, GetSystemMetrics(SM_CXSCREEN) - 150 - 10);
        EXPECT_EQ(rect.top, 10);
        EXPECT_EQ(rect.right - rect.left, 150);
        EXPECT_EQ(StatusLayout::Instance().Alpha(), 120);
        EXPECT_TRUE(g_StatusForm->Visible());
    }
    const LONG_PTR exStyle = GetWindowLongPtrA(g_StatusForm->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_TRANSPARENT) << "clicks pass through";
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    // Hidden again so later tests start without a status window.
    feedback.HideStatus();
    EXPECT_FALSE(g_StatusForm->Visible());
}

// Centring with integer division: the left edge of a 227-wide window on 1024 is 398.
TEST(Osd, IsCentredWithIntegerDivisionAndTakesNoClicksForActivation) {
    // The display form is shared between tests, so its width is saved here and restored after the
    // rows.
    const int savedWidth = g_OsdForm->ClientWidth;
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const struct {
        int width, leftOn1024;
    } rows[] = {{326, 349}, {227, 398}};
    for (const auto& row : rows) {
        g_OsdForm->ClientWidth = row.width;
        OsdLayout::Instance().Show(osdTurboOn);
        RECT rect;
        GetWindowRect(g_OsdForm->Handle(), &rect);
        // On any other screen width the same integer formula is computed instead of read from the
        // table.
        EXPECT_EQ(rect.left, screen == 1024 ? row.leftOn1024 : (screen - row.width) / 2) << row.width;
        EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
        OsdLayout::Instance().Hide();
    }
    g_OsdForm->ClientWidth = savedWidth;
    const LONG_PTR exStyle = GetWindowLongPtrA(g_OsdForm->Handle(), GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_TRANSPARENT) << "the display takes its clicks";
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW) << "and has no taskbar button";
}

// The turbo image at full opacity is on the screen, centred, with its own colour bytes (Wine
// shows layered colour bytes unblended), and gone after its fade.
TEST(Osd, TurboImageShowsOnTheScreenAndIsGoneAfterTheFade) {
    TBitmap expected;
    LoadPng(GetResourceFolder() + "turbo_on.png", expected);
    int x = -1, y = -1;
    // Looks for the first fully opaque pixel, whose colour reaches the screen unblended; the outer
    // condition stops the search once x is set, while the break only leaves the current row.
    for (int yy = 0; yy < expected.Height() && x < 0; ++yy)
        for (int xx = 0; xx < expected.Width(); ++xx)
            if (expected.ScanLine(yy)[4 * xx + 3] == 255) {
                x = xx, y = yy;
                break;
            }
    ASSERT_GE(x, 0);
    const uint8_t* p = expected.ScanLine(y) + 4 * x;
    // The bitmap stores blue, green, red and alpha in that order, so the bytes are swapped into a
    // COLORREF.
    const COLORREF colour = RGB(p[2], p[1], p[0]);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - expected.Width()) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - expected.Height()) / 2;
    auto screenPixel = [&] {
        HDC screen = GetDC(nullptr);
        const COLORREF c = GetPixel(screen, left + x, top + y);
        ReleaseDC(nullptr, screen);
        return c;
    };
    StepRecorder recorder;
    OsdManipulator::Instance().ShowTurboOn(true, false, recorder.Closure());
    COLORREF seen = CLR_INVALID;
    // The layered window reaches the screen asynchronously, so the pixel is polled up to 40 times,
    // 10 ms apart, pumping messages each time.
    for (int i = 0; i < 40 && seen != colour; ++i) {
        Application().ProcessMessages();
        seen = screenPixel();
        if (seen != colour) Sleep(10);
    }
    EXPECT_EQ(seen, colour);
    OsdManipulator::Instance().WaitForAnimationEnd();
    // The same polling, this time waiting for the pixel to change once the fade has ended.
    for (int i = 0; i < 40 && seen == colour; ++i) {
        Application().ProcessMessages();
        seen = screenPixel();
        if (seen == colour) Sleep(10);
    }
    EXPECT_NE(seen, colour);
}

// The display holds no image but while it shows: each show decodes its file (the warning gets its
// texts drawn in), and the fade's end lets it go.
TEST(Osd, ImageIsDecodedAtTheShowAndLetGoWhenHidden) {
    // A reference, so every check below sees whatever bitmap the form holds at that moment.
    const TBitmap& shown = g_OsdForm->Background.Picture.Bitmap;
    EXPECT_TRUE(shown.Empty());
    const auto differingPixels = [&](const char* file) {
        TBitmap expected;
        LoadPng(GetResourceFolder() + file, expected);
        EXPECT_EQ(shown.Width(), expected.Width());
        EXPECT_EQ(shown.Height(), expected.Height());
        int differing = 0;
        // The size condition skips the pixel walk when the sizes differ, so no scan line beyond
        // the shown bitmap is read.
        for (int y = 0; y < expected.Height() && shown.Width() == expected.Width() && shown.Height() == expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x) {
                const uint8_t* a = shown.ScanLine(y) + 4 * x;
                const uint8_t* b = expected.ScanLine(y) + 4 * x;
                EXPECT_EQ(a[3], b[3]) << file << " " << x << "," << y;
                // Only the first three bytes, the colour, are counted here; alpha is compared
                // exactly just above.
                differing += std::memcmp(a, b, 3) != 0;
            }
        return differing;
    };
    OsdLayout::Instance().Show(osdWarning);
    EXPECT_GT(differingPixels("warning.png"), 20) << "the texts are drawn in";
    OsdLayout::Instance().Hide();
    EXPECT_TRUE(shown.Empty());

    StepRecorder recorder;
    OsdManipulator::Instance().ShowTurboOff(true, false, recorder.Closure());
    // turbo_off gets no texts drawn in, so the shown image must match the file pixel for pixel.
    EXPECT_EQ(differingPixels("turbo_off.png"), 0);
    OsdManipulator::Instance().WaitForAnimationEnd();
    ASSERT_TRUE(recorder.view.ran);
    EXPECT_FALSE(g_OsdForm->Visible());
    EXPECT_TRUE(shown.Empty());
}

// The warning's texts go into the colour bytes only: the image's alpha stays as the file has it.
TEST(WarningImage, TextsChangeColoursButNotAlpha) {
    TBitmap file;
    LoadPng(GetResourceFolder() + "warning.png", file);
    TBitmap drawn;
    drawn.Assign(file);
    drawn.Canvas().Font.SetName("Arial");
    drawn.Canvas().Font.SetColor(0xFFFFFF);
    drawn.Canvas().Font.SetHeight(-16);
    // The rectangle counts as inclusive at its left and top and exclusive at its right and bottom,
    // as the inside test below reads it.
    DrawTextKeepingAlpha(drawn, "WWWW", {103, 53, 223, 91}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int changed = 0;
    for (int y = 0; y < file.Height(); ++y)
        for (int x = 0; x < file.Width(); ++x) {
            const uint8_t* a = file.ScanLine(y) + 4 * x;
            const uint8_t* b = drawn.ScanLine(y) + 4 * x;
            ASSERT_EQ(a[3], b[3]) << x << "," << y;
            const bool inside = x >= 103 && x < 223 && y >= 53 && y < 91;
            if (!inside) ASSERT_EQ(std::memcmp(a, b, 3), 0) << x << "," << y;
            changed += std::memcmp(a, b, 3) != 0;
        }
    EXPECT_GT(changed, 20);
}

// Rectangles that reach beyond a small image are cut to it: nothing outside the image is written,
// and the part inside still gets its text.
TEST(WarningImage, TextRectanglesAreClippedToTheImage) {
    TBitmap small;
    small.SetPixelFormat(TPixelFormat::pf32bit);
    small.SetSize(8, 8);
    // Every byte, alpha included, is 0x40, so any write at all shows up as a change.
    for (int y = 0; y < 8; ++y) std::memset(small.ScanLine(y), 0x40, 8 * 4);
    small.Changed();
    small.Canvas().Font.SetName("Arial");
    small.Canvas().Font.SetColor(0xFFFFFF);
    small.Canvas().Font.SetHeight(-16);
    TBitmap before;
    before.Assign(small);
    // Both rectangles lie wholly outside the 8 × 8 image, so the bitmap must stay byte for byte as
    // it was.
    DrawTextKeepingAlpha(small, "WWWW", {103, 53, 223, 91}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawTextKeepingAlpha(small, "WWWW", {63, 200, 263, 281}, DT_CENTER | DT_WORDBREAK);
    for (int y = 0; y < 8; ++y) ASSERT_EQ(std::memcmp(small.ScanLine(y), before.ScanLine(y), 8 * 4), 0) << "row " << y;
    // This rectangle starts inside the image at (2, 2) and runs far beyond it; pixels to its left
    // and above it must stay unchanged.
    DrawTextKeepingAlpha(small, "WWWW", {2, 2, 200, 200}, DT_LEFT | DT_TOP);
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t* a = before.ScanLine(y) + 4 * x;
            const uint8_t* b = small.ScanLine(y) + 4 * x;
            ASSERT_EQ(a[3], b[3]) << x << "," << y;
            if (x < 2 || y < 2) ASSERT_EQ(std::memcmp(a, b, 3), 0) << x << "," << y;
            changed += std::memcmp(a, b, 3) != 0;
        }
    EXPECT_GT(changed, 0) << "the text's corner inside the image";
}

// A press while the warning holds and fades (12.5 s) reaches no action; the next one does.
TEST(Presses, AreDroppedWhileTheWarningRuns) {
    CallJournal journal;
    FakePowerButton power(journal);
    power.role = 1;
    // One counter serves as both actions below, so a press is counted whichever action the
    // director chooses.
    struct CountingAction : ButtonAction {
        int presses = 0;
        void Press() override { ++presses; }
    } action;
    DirectorPorts ports;
    ports.powerButton = &power;
    ports.feedback = &OsdManipulator::Instance();
    ports.noneAction = &action;
    ports.turboAction = &action;
    Director director(ports);

    StepRecorder recorder;
    OsdManipulator::Instance().ShowWarning(recorder.Closure());
    // Three presses 200 ms apart, all of them while the warning is still running.
    for (int i = 0; i < 3; ++i) {
        director.OnButtonPressed();
        Application().ProcessMessages();
        Sleep(200);
    }
    EXPECT_EQ(action.presses, 0);
    OsdManipulator::Instance().WaitForAnimationEnd();
    // The warning's steps address the display.
    EXPECT_EQ(recorder.steps.front().target, fadeOsd);
    // Once the animation has ended, the press reaches the action directly, without any message
    // pumping.
    director.OnButtonPressed();
    EXPECT_EQ(action.presses, 1);
}

}  // namespace
