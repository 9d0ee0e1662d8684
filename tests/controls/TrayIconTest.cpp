/*
 * Checks the tray icon wrapper without the shell. Each TsTrayIcon gets an id, the callback message
 * and a notify function. ShellRecorder supplies that function, keeping a copy of every record
 * passed and failing a set number of NIM_ADD calls. The fixture builds one tray on its recorder,
 * and tests drive it through setters and through messages sent to its window. They then read the
 * recorded calls, or the events its mouse handlers log. Two free functions, the mouse-condition
 * test and the balloon icon flags, are checked against tables.
 */
#include "controls/VdTrayIcon.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// gtest takes ownership of the environment and sets it up before any test runs.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

constexpr UINT kCallback = WM_USER + 90;

// Stands in for the shell: records every call with the record as it was passed.
struct ShellRecorder {
    struct Call {
        DWORD message;
        // Held by value, so later changes to the tray's record leave the recorded call as it was.
        NOTIFYICONDATAA data;
    };
    std::vector<Call> calls;
    int addFailures = 0;  // how many NIM_ADD calls fail before one succeeds

    CsTrayIcon::ShellNotify Notify() {
        return [this](DWORD message, NOTIFYICONDATAA* data) {
            calls.push_back({message, *data});
            // Only NIM_ADD can fail. With addFailures 2, the first two adds return FALSE and the
            // third succeeds.
            if (message == NIM_ADD && addFailures > 0) {
                --addFailures;
                return FALSE;
            }
            return TRUE;
        };
    }
    int Count(DWORD message) const {
        int n = 0;
        for (const auto& c : calls) n += c.message == message;
        return n;
    }
};

class TrayIconTest : public ::testing::Test {
protected:
    // Declared before tray, which is built from shell.Notify(). The recorder is constructed first
    // and destroyed last, so every call from the tray, including any at destruction, reaches a
    // live recorder.
    ShellRecorder shell;
    TsTrayIcon tray{1, kCallback, shell.Notify()};
    std::vector<std::string> events;

    void WireEvents() {
        tray.OnMouseDown = [this](TMouseButton b, TShiftState s, int, int) {
            events.push_back(std::string("down ") + (b == TMouseButton::mbLeft ? "left" : "right") +
                             (s == ssLeft ? " {left}" : s == ssRight ? " {right}" : " {?}"));
        };
        tray.OnMouseUp = [this](TMouseButton b, TShiftState, int, int) {
            events.push_back(std::string("up ") + (b == TMouseButton::mbLeft ? "left" : "right"));
        };
        tray.OnClick = [this] { events.push_back("click"); };
        tray.OnDblClick = [this] { events.push_back("dblclick"); };
    }
    // SendMessageA runs the window's handler before returning, so events can be checked right
    // after. wParam is the tray's id 1 and lParam the mouse message.
    void Mouse(UINT message) { SendMessageA(tray.WindowHandle(), kCallback, 1, message); }
};

TEST(TrayMouseCondition, TableOfConditions) {
    const UINT messages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                             WM_RBUTTONDBLCLK, WM_MBUTTONDOWN, WM_MBUTTONUP,     WM_MOUSEMOVE};
    // One row per condition, one column per message above.
    const bool expected[9][9] = {
        {1, 0, 0, 0, 0, 0, 0, 0, 0},  // 0
        {0, 0, 1, 0, 0, 1, 0, 0, 0},  // 1
        {1, 0, 0, 1, 0, 0, 1, 0, 0},  // 2
        {0, 1, 0, 0, 1, 0, 0, 1, 0},  // 3
        {0, 1, 0, 0, 0, 0, 0, 0, 0},  // 4
        {0, 0, 1, 0, 0, 0, 0, 0, 0},  // 5
        {0, 0, 0, 0, 1, 0, 0, 0, 0},  // 6
        {0, 0, 0, 0, 0, 1, 0, 0, 0},  // 7
        {0, 0, 0, 0, 0, 0, 0, 0, 0},  // 8: never
    };
    // condition is printed through int because a uint8_t would stream as a character.
    for (uint8_t condition = 0; condition < 9; ++condition)
        for (int m = 0; m < 9; ++m)
            EXPECT_EQ(TrayMouseConditionMet(condition, messages[m]), expected[condition][m])
                << "condition " << int(condition) << " message " << std::hex << messages[m];
    // A condition beyond the table matches nothing.
    EXPECT_FALSE(TrayMouseConditionMet(255, WM_LBUTTONDOWN));
}

TEST(TrayBalloon, IconTypes) {
    const std::pair<int, DWORD> cases[] = {{1, NIIF_ERROR}, {2, NIIF_INFO}, {3, NIIF_WARNING},
                                           {4, NIIF_USER},  {0, NIIF_NONE}, {5, NIIF_NONE}};
    // Types 1 to 4 map to a balloon icon; 0 and 5, outside that range, give NIIF_NONE.
    for (const auto& [type, flags] : cases) EXPECT_EQ(TrayBalloonInfoFlags(type), flags) << type;
}

TEST_F(TrayIconTest, RecordStartsAtVersionThreeWithTheVersionTwoSize) {
    // Constructing the tray alone sends the version call first and leaves the icon hidden.
    ASSERT_FALSE(shell.calls.empty());
    EXPECT_EQ(shell.calls[0].message, static_cast<DWORD>(NIM_SETVERSION));
    EXPECT_EQ(shell.calls[0].data.uVersion, static_cast<UINT>(NOTIFYICON_VERSION));
    EXPECT_EQ(shell.calls[0].data.cbSize, kNotifyIconDataSize);
    EXPECT_EQ(shell.calls[0].data.uCallbackMessage, kCallback);
    EXPECT_FALSE(tray.Visible());
}

TEST_F(TrayIconTest, TipIsCutTo127Characters) {
    tray.SetHint(std::string(200, 'x'));
    EXPECT_EQ(std::string(tray.Tray().Data().szTip), std::string(127, 'x'));
}

TEST_F(TrayIconTest, AddIsTriedThreeTimesAtMost) {
    // Two failures then a success give three adds and a visible icon. Five failures stop after the
    // third try, and that icon stays hidden.
    shell.addFailures = 2;
    tray.SetVisible(true);
    EXPECT_EQ(shell.Count(NIM_ADD), 3);
    EXPECT_TRUE(tray.Visible());

    ShellRecorder failing;
    failing.addFailures = 5;
    TsTrayIcon hopeless(2, kCallback, failing.Notify());
    hopeless.SetVisible(true);
    EXPECT_EQ(failing.Count(NIM_ADD), 3);
    EXPECT_FALSE(hopeless.Visible());
}

TEST_F(TrayIconTest, FlagsFollowWhatIsSet) {
    tray.SetVisible(true);
    EXPECT_EQ(shell.calls.back().data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON));  // no tip yet
    tray.SetHint("tip");
    EXPECT_EQ(shell.calls.back().data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    tray.SetBalloonText("hello");
    tray.ShowBalloon();
    EXPECT_TRUE(shell.calls.back().data.uFlags & NIF_INFO);
    EXPECT_STREQ(shell.calls.back().data.szInfo, "hello");
    tray.HideBalloon();
    EXPECT_FALSE(shell.calls.back().data.uFlags & NIF_INFO);
    EXPECT_STREQ(shell.calls.back().data.szInfo, "");
}

TEST_F(TrayIconTest, IconSetWhileHiddenShowsWhenMadeVisible) {
    TIcon icon;
    icon.SetHandle(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)));
    const size_t before = shell.calls.size();
    tray.SetIcon(icon);
    // While hidden, SetIcon only updates the stored record; the NIM_ADD made on showing carries
    // that icon.
    EXPECT_EQ(shell.calls.size(), before);  // nothing reaches the shell while hidden
    const HICON shown = tray.Tray().Data().hIcon;
    tray.SetVisible(true);
    EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell.calls.back().data.hIcon, shown);
}

TEST_F(TrayIconTest, ShellRestartAddsTheIconAgainWithTheImageInForce) {
    tray.SetVisible(true);
    TIcon turbo;
    turbo.SetHandle(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)));
    tray.SetIcon(turbo);
    const HICON inForce = tray.Tray().Data().hIcon;
    // Cleared so only calls caused by the restart message are counted. TaskbarCreated is the
    // registered message the shell broadcasts when it starts again.
    shell.calls.clear();
    SendMessageA(tray.WindowHandle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ASSERT_EQ(shell.Count(NIM_ADD), 1);
    EXPECT_EQ(shell.calls.back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(shell.calls.back().data.hIcon, inForce);
    EXPECT_TRUE(tray.Visible());
}

TEST_F(TrayIconTest, QueryEndSessionIsAnsweredYes) {
    EXPECT_EQ(SendMessageA(tray.WindowHandle(), WM_QUERYENDSESSION, 0, 0), 1);
}

TEST_F(TrayIconTest, LeftClickGivesDownUpClickAndDoubleClickAddsItsEvent) {
    WireEvents();
    Mouse(WM_LBUTTONDOWN);
    Mouse(WM_LBUTTONUP);
    // A double-click message is followed by another button up, which gives a second click after
    // dblclick.
    Mouse(WM_LBUTTONDBLCLK);
    Mouse(WM_LBUTTONUP);
    const std::vector<std::string> expected = {"down left {left}", "up left", "click", "dblclick", "up left", "click"};
    EXPECT_EQ(events, expected);
}

TEST_F(TrayIconTest, RightClickGivesNoClick) {
    WireEvents();
    Mouse(WM_RBUTTONDOWN);
    Mouse(WM_RBUTTONUP);
    // The context menu and right double-click codes log nothing.
    Mouse(WM_CONTEXTMENU);
    Mouse(WM_RBUTTONDBLCLK);
    EXPECT_EQ(events, (std::vector<std::string>{"down right {right}", "up right"}));
}

// A mouse code in lParam means something only on the callback message.
TEST_F(TrayIconTest, OnlyTheCallbackMessageIsReadAsAMouseMessage) {
    WireEvents();
    for (UINT other : {UINT(WM_USER + 91), UINT(WM_APP), UINT(WM_NULL), UINT(WM_MOUSEMOVE)}) {
        SendMessageA(tray.WindowHandle(), other, 1, WM_LBUTTONDOWN);
        SendMessageA(tray.WindowHandle(), other, 1, WM_LBUTTONUP);
    }
    // front() is read only when the check fails, and then events is not empty.
    EXPECT_TRUE(events.empty()) << events.front();
    // An up without a down still gives up and click.
    Mouse(WM_LBUTTONUP);
    EXPECT_EQ(events, (std::vector<std::string>{"up left", "click"}));
}

TEST_F(TrayIconTest, DestructionRemovesAVisibleIcon) {
    ShellRecorder recorder;
    {
        TsTrayIcon icon(3, kCallback, recorder.Notify());
        // Made visible so destruction has an icon to remove.
        icon.SetVisible(true);
    }
    EXPECT_EQ(recorder.calls.back().message, static_cast<DWORD>(NIM_DELETE));
}

}  // namespace
