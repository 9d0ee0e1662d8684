// The component layer's windowed controls on the display: children of forms and panels, their
// input, focus, size, shape, z-order, hint and cursor; the forms' ownership; the application's
// hooks; fonts that announce changes and transparent images.
#include "component/Application.h"
#include "component/CustomControl.h"
#include "component/Image.h"
#include "component/Panel.h"
#include "support/RealInput.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace realinput;

namespace {

// Host has no border, so its Left and Top are also the screen position of its client origin, and X
// and Y turn a client point into a screen point by adding these: X(65) is 215 and Y(55) is 175.
constexpr int kLeft = 150;
constexpr int kTop = 120;
// The colour that the transparent pixels of an image reveal in the TImage test.
constexpr COLORREF kFormColour = RGB(20, 40, 80);

// Sits at a fixed place with a 300 by 200 client area, so each test knows which screen pixel lies
// over which control.
class Host : public TForm {
public:
    explicit Host(const char* className = "VantorTestHost") : TForm(className) {
        BorderStyle = TFormBorderStyle::bsNone;
        Color = kFormColour;
        Left = kLeft;
        Top = kTop;
        ClientWidth = 300;
        ClientHeight = 200;
    }
    // The handle is made first because SetWindowPos and SetForegroundWindow need it; topmost keeps
    // other windows from covering the sampled pixels, and Settle gives the resulting painting a
    // chance to finish before pixels are read.
    void ShowOnTop() {
        CreateHandle();
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(Handle());
        Settle();
    }
};

// A windowed control in a plain colour that writes down what reaches it.
class Probe : public TCustomControl {
public:
    // Each handler appends a fixed word to log, so a test can compare the log with the exact order
    // of events; a key press adds "key " and the character, so an unshifted A arrives as "key a".
    Probe(TWinControl* parent, COLORREF colour, const char* className = "VantorTestProbe")
        : TCustomControl(parent, className) {
        Color = colour;
        OnClick = [this](TControl*) { log.push_back("click"); };
        OnDblClick = [this](TControl*) { log.push_back("double click"); };
        OnEnter = [this](TControl*) { log.push_back("enter"); };
        OnExit = [this](TControl*) { log.push_back("exit"); };
        OnKeyPress = [this](TControl*, char& key) { log.push_back(std::string("key ") + key); };
    }
    std::vector<std::string> log;
    // Resize is counted only when the size really changes, so the size test can tell an adjusted
    // or refused size from an applied one.
    int resizes = 0;
    // The default of 1000 is wider than any bounds used here, so CanResize only narrows a control
    // when a test lowers it.
    int maxWidth = 1000;

protected:
    // Clamps the width to maxWidth and refuses a negative width; the height is passed through
    // untouched. With maxWidth 50, a width of 80 becomes 50 and is accepted, while -5 is refused,
    // so the previous size stays.
    bool CanResize(int& newWidth, int&) override {
        if (newWidth > maxWidth) newWidth = maxWidth;
        return newWidth >= 0;
    }
    void Resize() override { ++resizes; }
};

// For example, client (160, 100) is screen (310, 220).
int X(int x) { return kLeft + x; }
int Y(int y) { return kTop + y; }

// The host the tests on the display share, shown on top and active. It lives as long as the
// process: without a window manager, Wine takes two seconds to take down a shown window that
// was active.
Host& ShownHost() {
    static Host* const host = new Host();
    // Runs on every call, so each test gets the host back on top and in the foreground even if an
    // earlier test activated another window.
    host->ShowOnTop();
    return *host;
}

// The application object lives as long as the process: its window is made once.
void InitializeApplication() {
    // Initialize runs only while there is no handle, so every test can call this and the window is
    // still made once.
    if (Application().Handle() == nullptr) Application().Initialize();
}

}  // namespace

TEST(WindowedControl, ControlsMadeBeforeTheirFormsWindowAreMadeWithIt) {
    Host form;
    TPanel panel(&form);
    Probe inner(&panel, RGB(1, 1, 1));
    panel.SetBounds(50, 40, 200, 120);
    inner.SetBounds(100, 50, 40, 30);
    inner.SetTabStop(true);
    // Nothing has a window yet, because the form itself has none.
    EXPECT_EQ(panel.Handle(), nullptr);
    EXPECT_EQ(inner.Handle(), nullptr);
    // Making the form's window also makes the panel's and the probe's, each with its parent's
    // window as its own parent.
    form.CreateHandle();
    ASSERT_NE(inner.Handle(), nullptr);
    EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
    EXPECT_EQ(GetParent(inner.Handle()), panel.Handle());
    RECT bounds;
    GetWindowRect(inner.Handle(), &bounds);
    // Maps the screen rectangle into the panel's client space: the left edge is 100, and the
    // bottom is 50 + 30 = 80.
    MapWindowPoints(nullptr, panel.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.bottom, 80);
    // The tab stop was set before the window existed and still ends up in the window style.
    EXPECT_NE(GetWindowLongPtrA(inner.Handle(), GWL_STYLE) & WS_TABSTOP, 0);
}

TEST(WindowedControl, ChildrenOfAPanelPaintAndTakeClicksAtTheirPlace) {
    Host& form = ShownHost();
    TPanel panel(&form);
    panel.SetBounds(50, 40, 200, 120);
    panel.Color = clBtnFace;
    TImage picture(&panel);
    picture.Picture.Bitmap.SetSize(30, 20);
    picture.Picture.Bitmap.Canvas().Brush.Color = RGB(250, 200, 0);
    picture.Picture.Bitmap.Canvas().FillRect(RECT{0, 0, 30, 20});
    // A zero size followed by AutoSize gives the image its bitmap's 30 by 20. It covers panel
    // (10,10) to (40,30), which is form client (60,50) to (90,70), so (65,55) hits it.
    picture.SetBounds(10, 10, 0, 0);
    picture.SetAutoSize(true);
    Probe inner(&panel, RGB(200, 0, 100));
    inner.SetBounds(100, 50, 40, 30);
    std::vector<std::string> clicks;
    picture.OnClick = [&](TControl*) { clicks.push_back("picture"); };
    EXPECT_EQ(ScreenPixelOnceSettled(X(65), Y(55), RGB(250, 200, 0)), RGB(250, 200, 0)) << "the image, on the panel";
    // The probe covers panel (100,50) to (140,80), which is form client (150,90) to (190,120).
    EXPECT_EQ(ScreenPixelOnceSettled(X(160), Y(100), RGB(200, 0, 100)), RGB(200, 0, 100)) << "the windowed child";
    // (240,150) lies on the panel but outside both of its children.
    EXPECT_EQ(ScreenPixelOnceSettled(X(240), Y(150), GetSysColor(COLOR_BTNFACE)), GetSysColor(COLOR_BTNFACE))
        << "a system colour is resolved";
    ClickAt(X(65), Y(55));
    // The second click is pressed by hand, and only after the pointer has moved and the picture's
    // click has arrived, so each click reaches its own control.
    MouseTo(X(160), Y(100));
    EXPECT_TRUE(PumpUntil([&] { return !clicks.empty(); }));
    LeftButton(true);
    LeftButton(false);
    EXPECT_TRUE(PumpUntil([&] { return !inner.log.empty(); }));
    EXPECT_EQ(clicks, std::vector<std::string>{"picture"});
    EXPECT_EQ(inner.log, std::vector<std::string>{"click"}) << "no tab stop: a click takes no focus";
    // GetParentForm walks up through the panel to the host.
    EXPECT_EQ(GetParentForm(inner), &form);
    // Leaves the pointer on an empty part of the host, away from where later tests put their
    // controls.
    MouseTo(X(280), Y(190));
    Settle();
}

TEST(WindowedControl, SizeMayBeAdjustedOrRefusedAndIsReported) {
    Host form;
    form.CreateHandle();
    Probe probe(&form, RGB(1, 2, 3));
    probe.maxWidth = 50;
    struct Row { int width, height; int expectedWidth, expectedHeight, resizes; };
    const Row rows[] = {
        {40, 20, 40, 20, 1},
        {80, 20, 50, 20, 2},  // adjusted
        {50, 20, 50, 20, 2},  // nothing changed
        {-5, 30, 50, 20, 2},  // refused
    };
    for (const Row& row : rows) {
        probe.SetBounds(5, 6, row.width, row.height);
        EXPECT_EQ(probe.Width(), row.expectedWidth) << row.width;
        EXPECT_EQ(probe.Height(), row.expectedHeight) << row.width;
        EXPECT_EQ(probe.resizes, row.resizes) << row.width;
        RECT window;
        // In every row the window's client width matches the control's width, including after a
        // refusal.
        GetClientRect(probe.Handle(), &window);
        EXPECT_EQ(window.right, row.expectedWidth) << "the window follows";
    }
}

TEST(WindowedControl, RegionZOrderAndEnabledDecideWhereClicksGo) {
    Host& form = ShownHost();
    Probe below(&form, RGB(0, 120, 0));
    below.SetBounds(20, 20, 100, 100);
    Probe above(&form, RGB(120, 0, 0), "VantorTestProbeAbove");
    above.SetBounds(60, 60, 100, 100);
    // Clears both logs, clicks, and waits until either probe logs. Settle then lets any late event
    // arrive before the pair (below, above) of log sizes is returned.
    const auto clickAndSee = [&](int x, int y) {
        below.log.clear();
        above.log.clear();
        ClickAt(X(x), Y(y));
        PumpUntil([&] { return !below.log.empty() || !above.log.empty(); });
        Settle();
        return std::make_pair(below.log.size(), above.log.size());
    };
    // The probes overlap from (60,60) to (120,120); the one made later paints over it.
    EXPECT_EQ(ScreenPixelOnceSettled(X(80), Y(80), RGB(120, 0, 0)), RGB(120, 0, 0)) << "the later sibling on top";
    EXPECT_EQ(clickAndSee(80, 80), std::make_pair(size_t{0}, size_t{1}));
    below.BringToFront();
    EXPECT_EQ(ScreenPixelOnceSettled(X(80), Y(80), RGB(0, 120, 0)), RGB(0, 120, 0)) << "siblings clip each other";
    EXPECT_EQ(clickAndSee(80, 80), std::make_pair(size_t{1}, size_t{0}));
    // A region leaves the rest of the window to what lies below.
    UniqueRegion corner(CreateRectRgn(0, 0, 30, 30));
    // Region coordinates are relative to below's window, so its 30 by 30 corner is client (20,20)
    // to (50,50): (25,25) still hits below, and (80,80) falls through to above.
    below.SetWindowRegion(static_cast<HRGN>(corner.get()), true);
    EXPECT_EQ(ScreenPixelOnceSettled(X(80), Y(80), RGB(120, 0, 0)), RGB(120, 0, 0));
    EXPECT_EQ(clickAndSee(80, 80), std::make_pair(size_t{0}, size_t{1}));
    EXPECT_EQ(clickAndSee(25, 25), std::make_pair(size_t{1}, size_t{0}));
    // A null region gives below its whole window back.
    below.SetWindowRegion(nullptr, true);
    above.SetEnabled(false);
    // (150,150) lies inside above only, so with above disabled neither probe logs; the PumpUntil
    // inside clickAndSee runs out and its result is ignored.
    EXPECT_EQ(clickAndSee(150, 150), std::make_pair(size_t{0}, size_t{0})) << "a disabled control takes no click";
    MouseTo(X(280), Y(190));
    Settle();
}

TEST(WindowedControl, FocusKeysDoubleClicksHintAndCursor) {
    Host& form = ShownHost();
    Probe probe(&form, RGB(90, 90, 0));
    probe.SetBounds(40, 40, 80, 40);
    probe.SetTabStop(true);
    probe.SetHint("Close the settings");
    probe.SetShowHint(true);
    probe.Cursor = TCursor::crHandPoint;
    probe.SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return probe.Focused(); }));
    Key('A', true);
    Key('A', false);
    // Waits for two entries, "enter" and the key.
    EXPECT_TRUE(PumpUntil([&] { return probe.log.size() >= 2; }));
    ::SetFocus(form.Handle());
    Settle();
    EXPECT_EQ(probe.log, (std::vector<std::string>{"enter", "key a", "exit"}));
    probe.log.clear();
    ClickAt(X(60), Y(60));
    // Two quick clicks at one place, so the second becomes a double click while csDoubleClicks is
    // set.
    ClickAt(X(60), Y(60));
    EXPECT_TRUE(PumpUntil([&] { return probe.log.size() >= 2; }));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"click", "double click"}));
    // With the flag cleared, the second click of the pair is reported as an ordinary click.
    probe.ControlStyle &= ~csDoubleClicks;
    probe.log.clear();
    ClickAt(X(62), Y(62));
    ClickAt(X(62), Y(62));
    EXPECT_TRUE(PumpUntil([&] { return probe.log.size() >= 2; }));
    EXPECT_EQ(probe.log, (std::vector<std::string>{"click", "click"})) << "without double clicks";
    // Resting on the control shows the hint and the hand.
    MouseTo(X(70), Y(55));
    HWND tip = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        // FindWindowA looks for any top-level window of the tooltip class and waits until it is
        // visible.
        tip = FindWindowA(TOOLTIPS_CLASSA, nullptr);
        return tip != nullptr && IsWindowVisible(tip);
    }));
    char text[64] = {};
    // Without a tooltip, text stays empty and the check below fails instead of reading from a null
    // window.
    if (tip != nullptr) GetWindowTextA(tip, text, sizeof(text));
    EXPECT_STREQ(text, "Close the settings");
    // crHandPoint shows up as the system hand cursor.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
    MouseTo(X(280), Y(190));
    Settle();
}

TEST(WindowedControl, TabWalksTheTabStopsInTheOrderTheyWereMadeThroughPanels) {
    Host& form = ShownHost();
    Probe first(&form, RGB(10, 10, 10));
    TPanel panel(&form);
    Probe inner(&panel, RGB(20, 20, 20));
    Probe skipped(&form, RGB(30, 30, 30));
    Probe last(&form, RGB(40, 40, 40));
    first.SetBounds(10, 10, 20, 20);
    panel.SetBounds(40, 10, 60, 60);
    inner.SetBounds(5, 5, 20, 20);
    skipped.SetBounds(110, 10, 20, 20);
    last.SetBounds(140, 10, 20, 20);
    for (Probe* probe : {&first, &inner, &last}) probe->SetTabStop(true);
    first.SetFocus();
    struct Row { bool shift; Probe* focused; };
    // The tab order is first, inner inside the panel, then last; skipped has no tab stop. Tab
    // wraps from last to first, and Shift+Tab walks back.
    const Row rows[] = {{false, &inner}, {false, &last}, {false, &first}, {true, &last}, {true, &inner}};
    for (const Row& row : rows) {
        // Shift is held around the Tab press only for the rows that go backwards.
        if (row.shift) Key(VK_SHIFT, true);
        Key(VK_TAB, true);
        Key(VK_TAB, false);
        if (row.shift) Key(VK_SHIFT, false);
        // Each probe has its own colour, so printing it names the probe that failed to get focus.
        EXPECT_TRUE(PumpUntil([&] { return row.focused->Focused(); })) << row.focused->Color;
    }
    Settle();
}

TEST(Forms, OnlyTheMainFormHasATaskbarButtonTheOthersBelongToTheApplication) {
    InitializeApplication();
    // The first form made through CreateForm becomes the main form.
    Host* main = Application().CreateForm<Host>("VantorTestMainForm");
    Host* other = Application().CreateForm<Host>("VantorTestOtherForm");
    const auto exStyle = [](TForm* form) { return GetWindowLongPtrA(form->Handle(), GWL_EXSTYLE); };
    EXPECT_EQ(Application().MainForm(), main);
    EXPECT_TRUE(exStyle(main) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(main->Handle(), GW_OWNER), nullptr);
    EXPECT_FALSE(exStyle(other) & WS_EX_APPWINDOW);
    // A form other than the main one is owned by the application's window.
    EXPECT_EQ(GetWindow(other->Handle(), GW_OWNER), Application().Handle());
    other->ModalResult = mrOk;
    EXPECT_EQ(other->ModalResult, mrOk);
    Application().DestroyForms();
}

TEST(Application, MessageHooksRunNewestFirstAndEndWithTheirOwners) {
    InitializeApplication();
    Host form;
    form.CreateHandle();
    std::vector<std::string> seen;
    bool reached = false;
    // The replacement calls the saved WindowProc, so the form still handles its messages while
    // reached records whether the test message was dispatched.
    const TForm::TWndMethod previous = form.WindowProc;
    form.WindowProc = [&](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_APP + 7) reached = true;
        return previous(msg, wParam, lParam);
    };
    // The value Add returns keeps the hook registered; older lives for the whole test.
    auto older = Application().OnMessage.Add([&](MSG& msg, bool& handled) {
        if (msg.message == WM_APP + 7) seen.push_back(handled ? "older, handled" : "older");
    });
    {
        // newer lives only inside this block.
        auto newer = Application().OnMessage.Add([&](MSG& msg, bool& handled) {
            if (msg.message != WM_APP + 7) return;
            seen.push_back("newer");
            handled = true;
        });
        PostMessageA(form.Handle(), WM_APP + 7, 0, 0);
        Application().ProcessMessages();
        // The newer hook runs first and marks the message handled; the older one still sees the
        // message, with handled already true.
        EXPECT_EQ(seen, (std::vector<std::string>{"newer", "older, handled"}));
        EXPECT_FALSE(reached) << "a handled message is not dispatched";
    }
    seen.clear();
    PostMessageA(form.Handle(), WM_APP + 7, 0, 0);
    Application().ProcessMessages();
    EXPECT_EQ(seen, std::vector<std::string>{"older"}) << "the newer hook ended with its owner";
    EXPECT_TRUE(reached);
}

namespace {

// A window of another thread, as another program's would be.
DWORD WINAPI OtherWindowThread(void* param) {
    auto* stop = static_cast<HANDLE>(param);
    // The window covers screen (600,400) to (700,500), clear of the host at (150,120) to
    // (450,320); the test clicks its centre.
    HWND other = CreateWindowExA(WS_EX_TOPMOST, "EDIT", "other", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) Pump();
    // DestroyWindow has to be called on the thread that made the window.
    DestroyWindow(other);
    return 0;
}

}  // namespace

TEST(Application, ClickingAnotherProgramsWindowDeactivates) {
    InitializeApplication();
    // The host is shown and active, so a click on the other window takes activation away from the
    // application.
    ShownHost();
    int deactivations = 0;
    auto hook = Application().OnDeactivate.Add([&] { ++deactivations; });
    // A manual-reset event that starts unsignalled.
    UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle thread(CreateThread(nullptr, 0, OtherWindowThread, stop.get(), 0, nullptr));
    // Gives the other thread time to show its window before the click.
    Settle();
    ClickAt(650, 450);
    EXPECT_TRUE(PumpUntil([&] { return deactivations > 0; }));
    SetEvent(stop.get());
    // The wait is bounded to five seconds, so a stuck thread cannot hang the test.
    WaitForSingleObject(thread.get(), 5000);
    Settle();
}

TEST(TFont, AnnouncesEachChangeOnceAndKeepsItsHandlerOnCopies) {
    TFont font;
    int changes = 0;
    font.OnChange = [&](TFont*) { ++changes; };
    font.SetColor(clWhite);
    // Setting the same colour again gives no notice; the height change below gives the second one.
    font.SetColor(clWhite);
    font.SetHeight(-20);
    EXPECT_EQ(changes, 2) << "an unchanged value is no change";
    TFont other;
    other.SetName("Courier New");
    other.SetStyle(fsBold);
    // Name and style both differ, yet the Assign gives a single notice, making three.
    font.Assign(other);
    EXPECT_EQ(changes, 3) << "one notice for an assignment";
    // After the Assign every value already equals other's, so nothing is announced.
    font = other;
    EXPECT_EQ(changes, 3) << "nothing differed";
    // A copy does not take over the OnChange handler.
    const TFont copy = font;
    EXPECT_FALSE(copy.OnChange) << "the handler belongs to its owner";
    EXPECT_EQ(copy.Name(), "Courier New");
}

TEST(TImage, ATransparentImageLeavesOutItsFixedTransparentColour) {
    Host& form = ShownHost();
    TImage image(&form);
    TBitmap& bitmap = image.Picture.Bitmap;
    bitmap.SetSize(40, 40);
    bitmap.Canvas().Brush.Color = RGB(0, 200, 200);
    bitmap.Canvas().FillRect(RECT{0, 0, 40, 40});
    bitmap.Canvas().Brush.Color = RGB(255, 0, 255);
    // The left half is magenta and the right half cyan.
    bitmap.Canvas().FillRect(RECT{0, 0, 20, 40});
    bitmap.SetTransparentColor(RGB(255, 0, 255));
    // AutoSize makes the image 40 by 40 at client (10,10), so (15,20) is on the magenta half and
    // (40,20) is on the cyan half.
    image.SetBounds(10, 10, 0, 0);
    image.SetAutoSize(true);
    // Setting the transparent colour alone changes nothing on the screen; SetTransparent is what
    // leaves those pixels out.
    EXPECT_EQ(ScreenPixelOnceSettled(X(15), Y(20), RGB(255, 0, 255)), RGB(255, 0, 255));
    image.SetTransparent(true);
    EXPECT_EQ(ScreenPixelOnceSettled(X(15), Y(20), kFormColour), kFormColour);
    EXPECT_EQ(ScreenPixelOnceSettled(X(40), Y(20), RGB(0, 200, 200)), RGB(0, 200, 200));
}
