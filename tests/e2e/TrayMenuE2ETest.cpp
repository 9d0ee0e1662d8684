// The real program's tray menu on the virtual board, clicked with real input: turbo on and off
// after the fade, settings, exit during a fade, and "Start with Windows".
#include <gtest/gtest.h>

#include "forms/VdMultiLang.h"
#include "support/RegistryLock.h"
#include "support/VantorOnTheBoard.h"
#include "support/WineTray.h"
#include "WarningScreen.h"

namespace {

// --- the tray menu, clicked with real input ---------------------------------------------------

// The current user's Run value "Vantor": its type and text, type 0 when there is none.
std::pair<DWORD, std::string> RunValue() {
    char text[512] = {};
    DWORD type = 0, size = sizeof text;
    if (SHGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Vantor", &type, text, &size) !=
        ERROR_SUCCESS)
        return {0, ""};
    return {type, text};
}
void SetRunValue(const std::string& text) {
    SHSetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Vantor", REG_SZ, text.c_str(),
                DWORD(text.size() + 1));
}
void RemoveRunValue() { SHDeleteValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "Vantor"); }

// A copy of the program with its DLLs, images and texts, in a folder whose name holds spaces.
class ProgramInSpacedFolder {
public:
    ProgramInSpacedFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "Vantor menu test\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        std::string from;
        for (const char* item : {"Vantor.exe", "VdAcpi.dll", "Lull.dll", "imgrw.dll", "Resource", "LangFiles"})
            from += TestExeFolder() + item + '\0';
        from.pop_back();
        m_copied = ShellFiles(FO_COPY, from, m_folder);
    }
    ~ProgramInSpacedFolder() { ShellFiles(FO_DELETE, m_folder.substr(0, m_folder.size() - 1)); }
    bool Copied() const { return m_copied; }
    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
    bool m_copied = false;
};

class TrayMenuOnTheBoard : public VantorOnTheBoard {
protected:
    TrayMenuOnTheBoard() { RemoveRunValue(); }
    ~TrayMenuOnTheBoard() override { RemoveRunValue(); }

    // A right click on the program's tray icon, then a left click on the item, as a person makes them.
    static void Choose(const VantorProcess& vantor, MenuItem item) {
        HWND menu = winetray::RightClickFirstIcon(vantor.ProcessId());
        ASSERT_NE(menu, nullptr) << "no menu after the right click";
        ASSERT_EQ(MenuItems().Items(), 5u) << "the menu's layout was not measured";
        winetray::ClickItem(menu, MenuItems(), item);
        ASSERT_TRUE(Eventually([&] { return winetray::ShownMenu(vantor.ProcessId()) == nullptr; })) << "the menu stayed open";
    }
};

// The right click opens the menu (its screenshot is kept); "Turbo on" and "Turbo off" take the
// press's path, fade first, then switch; "Settings" takes the left click's.
TEST_P(TrayMenuOnTheBoard, RightClickOpensTheMenuAndItsTurboItemSwitchesAfterTheFade) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    machine.ClearJournal();

    HWND menu = winetray::RightClickFirstIcon(vantor.ProcessId());
    ASSERT_NE(menu, nullptr) << "no menu after the right click";
    const std::string shots = TestExeFolder() + "..\\screenshots\\";
    CreateDirectoryA(shots.c_str(), nullptr);
    RECT shown = {};
    GetWindowRect(menu, &shown);
    const COLORREF face = GetSysColor(COLOR_MENU);
    EXPECT_EQ(realinput::ScreenPixelOnceSettled(shown.right - 6, shown.top + MenuItems().ItemCentre(kExitItem).y, face), face)
        << "the menu is drawn on the screen";
    EXPECT_TRUE(winetray::SaveScreen(shots + "tray-menu.bmp")) << shots;
    winetray::ClickItem(menu, MenuItems(), kTurboItem);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    EXPECT_TRUE(WritesBy(machine, vantor).empty()) << "nothing is written while the display fades";
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});

    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kTurboItem));  // "Turbo off" now
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(IsWindowVisible(StatusWindow()));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kNormalRequest}));

    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kSettingsItem));
    EXPECT_TRUE(Eventually(DialogReady, 15000)) << "the settings dialog opened";
    EXPECT_EQ(service.Requests().size(), 2u);
}

// Someone gave the power button its action back while turbo was on: the button is no turbo
// button any more, but the menu still brings the normal settings back.
TEST_P(TrayMenuOnTheBoard, TurboOffStaysOfferedAfterThePowerButtonGotItsActionBack) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    GiveActionBack();
    ASSERT_TRUE(Eventually([&] { return SettingValue(Hive(), "PowerButtonDisabled") == 1; }, 7000));
    // The warning shows at the corner, over the notification area: its OK goes first.
    ASSERT_TRUE(Eventually([] { return IsWindowVisible(WarningWindow()) != FALSE; }, 7000));
    ClickInWarning(kWarningOk);
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(WarningWindow()); }, 3000));

    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kTurboItem));
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kNormalRequest}));
}

// "Exit" during a press's fade: the close command's path, so the program ends with 0 once the
// whole switch is written.
TEST_P(TrayMenuOnTheBoard, ExitDuringAFadeEndsTheProgramAfterTheWholeSwitch) {
    ASSERT_NO_FATAL_FAILURE(PressThenCloseDuringTheFade([](const VantorProcess& vantor) { Choose(vantor, kExitItem); }));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
}

// The check mark is what the Run value holds: on, off, and a value left by a copy that moved.
TEST_P(TrayMenuOnTheBoard, StartWithWindowsSetsAndClearsTheQuotedRunValue) {
    ProgramInSpacedFolder copy;
    ASSERT_TRUE(copy.Copied()) << copy.Folder();
    VantorProcess vantor(copy.Folder());
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::pair<DWORD, std::string> on = {REG_SZ, "\"" + copy.Folder() + "Vantor.exe\""};
    const std::pair<DWORD, std::string> off = {0, ""};

    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kStartItem));
    EXPECT_TRUE(Eventually([&] { return RunValue() == on; })) << RunValue().second;
    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kStartItem));
    EXPECT_TRUE(Eventually([&] { return RunValue() == off; })) << RunValue().second;
    SetRunValue("\"C:\\Old place\\Vantor.exe\"");  // reads as unchecked: the click puts this copy in
    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kStartItem));
    EXPECT_TRUE(Eventually([&] { return RunValue() == on; })) << RunValue().second;
}

// A Run key that policy keeps the user from changing: the click changes nothing, and a balloon in
// the user's language says that "Start with Windows" could not be changed.
TEST_P(TrayMenuOnTheBoard, StartWithWindowsOnALockedRunKeySaysItCouldNotBeChanged) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const RegistryWriteLock lock(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    ASSERT_TRUE(lock.Locked());
    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kStartItem));
    const std::string text = kiln::VdMultiLang::Instance().Text("StartWithWindowsUnchanged");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == text; }, 10000)) << BalloonText();
    EXPECT_EQ(RunValue(), (std::pair<DWORD, std::string>{0, ""}));
}

INSTANTIATE_TEST_SUITE_P(Vista, TrayMenuOnTheBoard, ::testing::Values(Generation::Vista), GenerationName);


}  // namespace
