#include "app/Main.h"
#include "app/ProductPorts.h"
#include "oc/Broadcast.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

struct RecordingEvents : MainFormEvents {
    int starts = 0, presses = 0, changes = 0, suspends = 0, resumes = 0, endings = 0, cancels = 0, checks = 0;
    int settings = 0, turbo = 0, autoStart = 0;
    TrayMenuState state;
    void Start() override { ++starts; }
    void OnButtonPressed() override { ++presses; }
    void OnOcSettingsChanged() override { ++changes; }
    void OnSuspend() override { ++suspends; }
    void OnResume() override { ++resumes; }
    void OnEndSession() override { ++endings; }
    void OnEndSessionCancelled() override { ++cancels; }
    void CheckPowerButtonConfig() override { ++checks; }
    TrayMenuState MenuState() override { return state; }
    void OnMenuSettings() override { ++settings; }
    void OnMenuTurbo() override { ++turbo; }
    void OnMenuStartWithWindows() override { ++autoStart; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TMainForm>();
        form->CreateHandle();
        PumpMessages();
        form->StartUp(events, texts);
        ASSERT_EQ(events.starts, 1);
    }
    RecordingEvents events;
    MultiLangTexts texts;
    std::unique_ptr<TMainForm> form;
};

struct BroadcastCase {
    WPARAM wParam;
    LPARAM lParam;
    int presses;
    int changes;
};

TEST_F(MainFormTest, BroadcastIsDecodedOncePerPostAcrossAllTopLevelWindows) {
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
    ASSERT_EQ(form->BroadcastMessageId(), id);
    for (const auto& c : cases) {
        events = RecordingEvents{};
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

// Log-off may go ahead; the question and the end itself each finish a switch under way (and
// start none), and an end called off lets switches start again.
TEST_F(MainFormTest, SessionEndIsAllowedFinishesTheSwitchAndACancelClearsIt) {
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int endings, cancels;
    } steps[] = {
        {WM_QUERYENDSESSION, 0, 0, 1, 0},
        {WM_ENDSESSION, FALSE, 0, 1, 1},  // someone cancelled the log-off
        {WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, 2, 1},
        {WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, 3, 1},
        {WM_ENDSESSION, FALSE, 0, 3, 2},
    };
    for (const auto& step : steps) {
        const LRESULT answer = SendMessageA(form->Handle(), step.message, step.wParam, step.lParam);
        if (step.message == WM_QUERYENDSESSION) EXPECT_NE(answer, 0);
        EXPECT_EQ(events.endings, step.endings) << step.message << " " << step.wParam;
        EXPECT_EQ(events.cancels, step.cancels) << step.message << " " << step.wParam;
    }
}

// The system's own loops (a menu's, a window's move, a message box's) take the broadcast from the
// queue and hand it to the application window's procedure, past the program's hook: it is acted
// on there, and once only however it arrives.
TEST_F(MainFormTest, BroadcastIsActedOnOnceInTheSystemsLoopsToo) {
    const UINT id = RegisterWindowMessageA(BroadcastMessageName);
    ASSERT_TRUE(PostMessageA(HWND_BROADCAST, id, 0x2255, 0));
    ASSERT_TRUE(PostMessageA(HWND_BROADCAST, id, 0x2355, 0));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);  // as a system loop does
    EXPECT_EQ(events.presses, 1);
    EXPECT_EQ(events.changes, 1);
    SendMessageA(Application().Handle(), id, 0x2255, 0);
    EXPECT_EQ(events.presses, 2);
    ASSERT_TRUE(PostMessageA(HWND_BROADCAST, id, 0x2255, 0));
    PumpMessages();
    EXPECT_EQ(events.presses, 3) << "through the hook";
}

TEST_F(MainFormTest, WindowIsHiddenWithoutTaskbarButton) {
    HWND hwnd = form->Handle();
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof(className));
    EXPECT_STREQ(className, "TMainForm");
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetParent(hwnd), nullptr);
}

TEST_F(MainFormTest, PostedSystemCloseToTheApplicationWindowIsSwallowed) {
    PostMessageA(Application().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpMessages();
    EXPECT_TRUE(IsWindow(Application().Handle()));
    EXPECT_FALSE(Application().Terminated());
}

// The menu the tray's right button opens: refreshed from the mode controller as it opens, its
// items routed to it (Exit is the close command's; the end-to-end tests end the program with it).
TEST_F(MainFormTest, TrayMenuOpensOnTheRightButtonAndRoutesItsItems) {
    EXPECT_EQ(form->TrayIcon().PopupMenu, form->Menu().Handle());
    EXPECT_TRUE(TrayMouseConditionMet(form->TrayIcon().PopupOn, WM_RBUTTONUP));
    EXPECT_FALSE(TrayMouseConditionMet(form->TrayIcon().PopupOn, WM_LBUTTONUP));

    HMENU menu = form->Menu().Handle();
    for (bool turboOn : {false, true}) {
        events.state.turboOn = turboOn;
        SendMessageA(form->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        char text[64] = {};
        GetMenuStringA(menu, UINT(TrayCommand::Turbo), text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, turboOn ? "Turbo off" : "Turbo on") << "from the language file";
    }

    const struct {
        TrayCommand command;
        int settings, turbo, autoStart;
    } cases[] = {{TrayCommand::Settings, 1, 0, 0}, {TrayCommand::Turbo, 0, 1, 0}, {TrayCommand::StartWithWindows, 0, 0, 1}};
    for (const auto& c : cases) {
        events = RecordingEvents{};
        SendMessageA(form->Handle(), WM_COMMAND, WPARAM(c.command), 0);
        EXPECT_EQ(events.settings, c.settings);
        EXPECT_EQ(events.turbo, c.turbo);
        EXPECT_EQ(events.autoStart, c.autoStart);
    }
}

TEST_F(MainFormTest, TrayIconIsUpWithItsTip) {
    EXPECT_TRUE(form->TrayIcon().Visible());
    EXPECT_STREQ(form->TrayIcon().Tray().Data().szTip, "Vantor");
    EXPECT_NE(form->TrayIcon().Tray().Data().hIcon, nullptr);
}

}  // namespace
