// The real program's end while its settings dialog animates, the end of the session as Windows
// and other programs announce it, and presses while a loop of the system's runs (the tray menu,
// the dialog dragged), each watched by a debugger that counts every exception the program raises.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "support/ExceptionWatch.h"
#include "support/SchemeStandIn.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/ProgramScreen.h"

namespace {

const std::vector<uint32_t> kTurboValues = {110, 30, 2, 3};  // preset 1 on the default board

// Writes of the FSB and the three voltages: one switch writes each once.
size_t SwitchWrites(const VirtualMachine& machine) {
    size_t count = 0;
    for (const JournalEntry& e : machine.ValueWrites()) count += e.id == kFsb || e.id == kVcore || e.id == kDram || e.id == kNb;
    return count;
}

std::string VdButton(const char* arguments) { return "\"" + TestExeFolder() + "vdbutton.exe\" " + arguments; }

// The thread of a window is in a loop of the system's: a menu's, or a window's move.
bool InSystemLoop(HWND window, DWORD flag) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & flag) != 0;
}

// Vantor.exe in the turbo role with preset 1 on a fresh board, started under the watch.
class WatchedVantor : public ::testing::Test {
protected:
    WatchedVantor() {
        SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        ClearTurboState();
        SetSetting(HKEY_CURRENT_USER, "ButtonAction", 0);
        SetSetting(HKEY_CURRENT_USER, "PowerButtonDisabled", 0);
        SetSetting(HKEY_CURRENT_USER, "ProfileType", 1);
        SetSetting(HKEY_CURRENT_USER, "PowerButtonAction", 3);
        SetSetting(HKEY_CURRENT_USER, "PowerButtonEventCode", 0);
        machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
        SetStandInSchemes({0, 0, 0});
    }
    ~WatchedVantor() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        ResetStandInSchemes();
        ClearTurboState();
    }
    // The program answers once every form is made and its mode controller started.
    HWND Start() {
        vantor = std::make_unique<ExceptionWatch>("\"" + TestExeFolder() + "Vantor.exe\"", TestExeFolder());
        const HWND window = vantor->WaitForMainWindow(15000);
        DWORD_PTR result = 0;
        if (window != nullptr) SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result);
        return window;
    }
    void ExpectEndedCleanly() {
        ASSERT_TRUE(vantor->WaitForExit(20000)) << "the program did not end";
        EXPECT_EQ(vantor->ExitCode(), 0u);
        EXPECT_EQ(vantor->Exceptions(), std::vector<std::string>{});
    }
    // A press from the board's service; the switch into turbo is over once the tray shows it.
    void PressIntoTurbo() {
        ASSERT_EQ(RunTool(VdButton("press")), 0);
        ASSERT_TRUE(Eventually(TurboShown, 10000));
    }

    VirtualMachine machine;
    SysCtrlService service;
    std::unique_ptr<ExceptionWatch> vantor;
};

// --- the end while the settings dialog animates ----------------------------------------------

enum class Trigger { TrayClick, Apply, Cancel, RoleClick };
enum class Ending { CloseCommand, MenuExit };
using ExitCase = std::tuple<Trigger, Ending, DWORD>;

std::string Name(const ::testing::TestParamInfo<ExitCase>& info) {
    static const char* const triggers[] = {"TrayClick", "Apply", "Cancel", "RoleClick"};
    static const char* const endings[] = {"CloseCommand", "MenuExit"};
    return std::string(triggers[int(std::get<0>(info.param))]) + "Then" + endings[int(std::get<1>(info.param))] + "After" +
           std::to_string(std::get<2>(info.param)) + "ms";
}

class EndWhileTheDialogAnimates : public WatchedVantor, public ::testing::WithParamInterface<ExitCase> {
protected:
    // Starts the animation: the dialog unrolls, rolls up (Apply after a click on the role that is
    // chosen, which only enables Apply; Cancel) or cross-fades the logo (the other role). A click
    // in the dialog counts once the dialog took it (its controls hidden, or the dialog disabled
    // for the cross-fade): until the button is released the mouse is the dialog's. A click on
    // the tray icon counts at once, whether or not the program has seen it yet.
    static void Begin(Trigger trigger) {
        ClickTrayIcon();
        if (trigger == Trigger::TrayClick) return;
        ASSERT_TRUE(Eventually(DialogReady, 15000));
        const HWND radio = DialogChild("VdRadioButton", 150, 84);
        if (trigger == Trigger::Apply) {
            const HWND apply = DialogChild("VdButtonTx", 128, 306);
            ClickMiddleOf(DialogChild("VdRadioButton", 150, 113));
            ASSERT_TRUE(Eventually([&] { return IsWindowEnabled(apply) != FALSE; }));
            ClickMiddleOf(apply);
        } else {
            ClickMiddleOf(trigger == Trigger::Cancel ? DialogChild("VdButtonTx", 218, 306) : radio);
        }
        if (trigger == Trigger::RoleClick)
            ASSERT_TRUE(Eventually([] { return !IsWindowEnabled(SettingDialog()); }));
        else
            ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(radio); }));
    }
    void End(Ending ending) {
        if (ending == Ending::CloseCommand) return vantor->PostCloseCommand();
        const HWND menu = winetray::RightClickFirstIcon(vantor->ProcessId());
        ASSERT_NE(menu, nullptr) << "no menu after the right click";
        winetray::ClickItem(menu, MenuItems(), kExitItem);
    }
};

// The delay is the case: how far the animation got when the program was told to end.
TEST_P(EndWhileTheDialogAnimates, EndsWithoutAnExceptionWithExitCodeZeroAndTheBoardAsItWas) {
    const auto [trigger, ending, delay] = GetParam();
    ASSERT_NE(Start(), nullptr);
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
    ASSERT_NO_FATAL_FAILURE(Begin(trigger));
    Sleep(delay);
    ASSERT_NO_FATAL_FAILURE(End(ending));
    ExpectEndedCleanly();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), before);
}

INSTANTIATE_TEST_SUITE_P(Table, EndWhileTheDialogAnimates,
                         ::testing::Combine(::testing::Values(Trigger::TrayClick, Trigger::Apply, Trigger::Cancel, Trigger::RoleClick),
                                            ::testing::Values(Ending::CloseCommand, Ending::MenuExit),
                                            ::testing::Values(DWORD(0), DWORD(200), DWORD(500), DWORD(1000), DWORD(1500))),
                         Name);

// --- the end of the session ---------------------------------------------------------------------

// Restart Manager (an installer replacing a file) closes the program with ENDSESSION_CLOSEAPP:
// it ends, in turbo, leaving the board as the switch left it.
TEST_F(WatchedVantor, SessionEndThatClosesTheApplicationEndsItInTurbo) {
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressIntoTurbo());
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_BLOCK, 10000, &answer));
    EXPECT_NE(answer, 0u);
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_BLOCK, 10000, &answer));
    ExpectEndedCleanly();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues);
    EXPECT_TRUE(Exists(StatePath())) << "the next start comes back in turbo";
}

// Another program announces the end of the session and the process is not ended: no switch
// starts any more (a press shows nothing and the tray keeps the turbo image), and the program
// ends itself after the grace time.
TEST_F(WatchedVantor, AnnouncedSessionEndThatDoesNotComeStartsNoSwitchAndEndsTheProgram) {
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(PressIntoTurbo());
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 10000, &answer));
    machine.ClearJournal();
    ASSERT_EQ(RunTool(VdButton("press")), 0);
    EXPECT_FALSE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }, 1000)) << "the press shows nothing";
    EXPECT_TRUE(TurboShown()) << "the tray and the status window show turbo, as the board holds it";
    ExpectEndedCleanly();
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues);
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
}

// A log-off called off after the question (another program said no): the program runs on and
// every press switches again.
TEST_F(WatchedVantor, CancelledSessionEndLeavesTheProgramRunningAndSwitching) {
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 10000, &answer));
    EXPECT_NE(answer, 0u);
    ASSERT_TRUE(SendMessageTimeoutA(window, WM_ENDSESSION, FALSE, 0, SMTO_BLOCK, 10000, &answer));
    ASSERT_NO_FATAL_FAILURE(PressIntoTurbo());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues);
    ASSERT_EQ(RunTool(VdButton("press")), 0);
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_FALSE(vantor->WaitForExit(7000)) << "a cancelled end leaves no grace time running";
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kNormalRequest}));
    EXPECT_EQ(vantor->Exceptions(), std::vector<std::string>{});
}

// --- presses while a loop of the system's runs -------------------------------------------------

// A press with the tray menu open switches at once, and the menu, whose items show the state
// before the press, closes.
TEST_F(WatchedVantor, APressWithTheTrayMenuOpenSwitchesOnceAndClosesTheMenu) {
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    const HWND menu = winetray::RightClickFirstIcon(vantor->ProcessId());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(Eventually([&] { return InSystemLoop(window, GUI_INMENUMODE); }));
    machine.ClearJournal();
    ASSERT_NO_FATAL_FAILURE(PressIntoTurbo());
    EXPECT_TRUE(Eventually([&] { return winetray::ShownMenu(vantor->ProcessId()) == nullptr; }));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues);
    EXPECT_EQ(SwitchWrites(machine), 4u) << "one switch, each item written once";
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_EQ(vantor->Exceptions(), std::vector<std::string>{});
}

// A press while the settings dialog is dragged (the left button held on its skin) switches once.
TEST_F(WatchedVantor, APressWhileTheDialogIsDraggedSwitchesOnce) {
    const HWND window = Start();
    ASSERT_NE(window, nullptr);
    ClickTrayIcon();
    ASSERT_TRUE(Eventually(DialogReady, 15000));
    RECT dialog = {};
    GetWindowRect(SettingDialog(), &dialog);
    realinput::MouseTo(dialog.left + 100, dialog.top + 20);  // the title band
    realinput::Settle();
    realinput::LeftButton(true);
    realinput::MouseTo(dialog.left + 80, dialog.top + 40);
    ASSERT_TRUE(Eventually([&] { return InSystemLoop(window, GUI_INMOVESIZE); }));
    machine.ClearJournal();
    PressIntoTurbo();
    const bool dragged = InSystemLoop(window, GUI_INMOVESIZE);
    realinput::LeftButton(false);
    EXPECT_TRUE(dragged) << "the switch came while the dialog was still dragged";
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues);
    EXPECT_EQ(SwitchWrites(machine), 4u) << "one switch, each item written once";
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_EQ(vantor->Exceptions(), std::vector<std::string>{});
}

}  // namespace
