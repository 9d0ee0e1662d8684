/*
 * Drives a TMainForm built on a counting MainFormEvents. Tests send or post window messages and
 * check which handlers ran and how the window and tray icon are set up. SetUp pumps messages after
 * creating the handle, so messages queued during creation are handled before each test. Cases
 * reset counters by reassigning `events`, which keeps the object the form was given.
 */
#include "app/Main.h"
#include "oc/Broadcast.h"
#include "spine/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registered during static initialisation, so the application object exists before any test runs.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

struct RecordingEvents : MainFormEvents {
    int starts = 0, presses = 0, changes = 0, suspends = 0, resumes = 0, endings = 0, checks = 0;
    void Start() override { ++starts; }
    void OnButtonPressed() override { ++presses; }
    void OnOcSettingsChanged() override { ++changes; }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }
    void OnEndSession() override { ++endings; }
    void CheckPowerButtonConfig() override { ++checks; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TMainForm>(&events);
        form->CreateHandle();
        PumpMessages();
    }
    RecordingEvents events;
    std::unique_ptr<TMainForm> form;
};

struct BroadcastCase {
    WPARAM wParam;
    LPARAM lParam;
    int presses;
    int changes;
};

TEST_F(MainFormTest, BroadcastIsDecodedOncePerPostAcrossAllTopLevelWindows) {
    // Each case posts one broadcast and expects at most one press or settings change. Only the
    // wParam and lParam pairs listed here are decoded as events.
    const BroadcastCase cases[] = {
        {0x2255, 0, 1, 0},      // the button
        {0x2255, 1, 0, 0},      // the button event with another argument
        {0x2355, 3, 0, 0},      // our own switch announcing itself
        {0x2355, 0, 0, 1},      // the library changed settings
        {0x2355, 7, 0, 1},      // anyone else did
        {0x2254, 0, 0, 0},      // wrong signature
        {0x2455, 0, 0, 0},      // unknown event code
        {0x7F2255, 0, 1, 0},    // bits above the event code are not examined
    };
    const UINT id = RegisterWindowMessageA(BroadcastMessageName);
    // The form must register the same shared name and get the same id.
    ASSERT_EQ(form->BroadcastMessageId(), id);
    for (const auto& c : cases) {
        events = RecordingEvents{};
        // Posting to HWND_BROADCAST reaches every top-level window; the counts must still rise
        // only once.
        ASSERT_TRUE(PostMessageA(HWND_BROADCAST, id, c.wParam, c.lParam));
        PumpMessages();
        EXPECT_EQ(events.presses, c.presses) << std::hex << c.wParam << "/" << c.lParam;
        EXPECT_EQ(events.changes, c.changes) << std::hex << c.wParam << "/" << c.lParam;
    }
}

TEST_F(MainFormTest, PowerNotificationsReachSuspendAndResume) {
    const struct {
        WPARAM event;
        int suspends;
        int resumes;
    } cases[] = {{PBT_APMSUSPEND, 1, 0}, {PBT_APMRESUMECRITICAL, 0, 1}, {PBT_APMRESUMESUSPEND, 0, 1},
                 {PBT_APMRESUMEAUTOMATIC, 0, 0}};
    for (const auto& c : cases) {
        events = RecordingEvents{};
        EXPECT_EQ(SendMessageA(form->Handle(), WM_POWERBROADCAST, c.event, 0), TRUE);
        EXPECT_EQ(events.suspends, c.suspends) << c.event;
        EXPECT_EQ(events.resumes, c.resumes) << c.event;
    }
}

// Log-off may go ahead; only when the session really ends is the switch finished.
TEST_F(MainFormTest, SessionEndIsAllowedAndFinishesTheSwitchOnlyWhenItHappens) {
    // Nonzero allows the end without calling OnEndSession yet.
    EXPECT_NE(SendMessageA(form->Handle(), WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_EQ(events.endings, 0);
    SendMessageA(form->Handle(), WM_ENDSESSION, FALSE, 0);  // someone cancelled the log-off
    EXPECT_EQ(events.endings, 0);
    SendMessageA(form->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(events.endings, 1);
}

TEST_F(MainFormTest, WindowIsHiddenWithoutTaskbarButton) {
    HWND hwnd = form->Handle();
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof(className));
    EXPECT_STREQ(className, "TMainForm");
    // A tool window gets no taskbar button; WS_EX_APPWINDOW would force one.
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetParent(hwnd), nullptr);
}

TEST_F(MainFormTest, PostedSystemCloseToTheApplicationWindowIsSwallowed) {
    // The close is posted to the application window, not the form; it must neither destroy it nor
    // set Terminated.
    PostMessageA(Application().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(Application().Handle()));
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(MainFormTest, TrayIconIsUpWithItsTip) {
    EXPECT_TRUE(form->TrayIcon().Visible());
    // The tray tip must read exactly "Vantor", and an icon must be set.
    EXPECT_STREQ(form->TrayIcon().Tray().Data().szTip, "Vantor");
    EXPECT_NE(form->TrayIcon().Tray().Data().hIcon, nullptr);
}

}  // namespace
