// The real program's turbo switch on the virtual board, as each Windows generation runs it: the
// cycle from the button, the notice from another program, a close during the fade, profiles that
// cannot be used, suspend and resume, the end of the session, messages forged by another program.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "component/Application.h"
#include "support/ExposedFiles.h"
#include "support/VantorOnTheBoard.h"

namespace {

void SendPowerBroadcast(const VantorProcess& vantor, WPARAM event) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(vantor.MainWindow(), WM_POWERBROADCAST, event, 0, SMTO_BLOCK, 5000, &result);
}

TEST_P(VantorOnTheBoard, ButtonSwitchesTurboAndAnotherProgramsChangeClearsIt) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u);  // the turbo role stands
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";

    // The service hears of the switch before the values are written: wait for the tray image.
    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually(TurboShown, 10000));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));

    // Another program changed the settings: the program forgets its turbo state.
    ASSERT_EQ(RunTool(tool + " broadcast 0x2355 0"), 0);
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));

    // So the next press switches turbo on again instead of back to normal.
    ASSERT_EQ(RunTool(tool + " press"), 0);
    ASSERT_TRUE(Eventually([&] { return service.Requests().size() == 2; }, 10000));
    EXPECT_TRUE(Eventually(TurboShown, 10000));
    ASSERT_EQ(RunTool(tool + " press"), 0);
    ASSERT_TRUE(Eventually([&] { return service.Requests().size() == 3; }, 10000));
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));  // the last thing the switch does
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kTurboRequest, kNormalRequest}));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));
}

// The ids written, in order, among the FSB and the three voltages.
std::vector<uint32_t> WrittenIds(const std::vector<JournalEntry>& writes) {
    std::vector<uint32_t> ids;
    for (const JournalEntry& e : writes)
        if (e.id == kFsb || e.id == kVcore || e.id == kDram || e.id == kNb) ids.push_back(e.id);
    return ids;
}

// The whole press: the display, then the preset's writes (voltages before a higher FSB), the
// status window and the turbo tray image; the second press undoes it all (FSB first).
TEST_P(VantorOnTheBoard, PressShowsTheDisplayThenSwitchesAndTheSecondPressUndoesIt) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";
    machine.ClearJournal();

    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    EXPECT_TRUE(WritesBy(machine, vantor).empty()) << "nothing is written while the display fades";
    ASSERT_EQ(RunTool(tool + " press"), 0);  // dropped: the feedback still runs
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    EXPECT_FALSE(IsWindowVisible(OsdWindow()));
    EXPECT_TRUE(IsWindowVisible(StatusWindow()));
    RECT status;
    GetWindowRect(StatusWindow(), &status);
    EXPECT_EQ(status.right, GetSystemMetrics(SM_CXSCREEN) - 10);
    EXPECT_EQ(status.top, 10);
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
    const std::vector<uint32_t> on = WrittenIds(WritesBy(machine, vantor));
    ASSERT_EQ(on.size(), 4u);
    EXPECT_EQ(on.back(), kFsb) << "a higher FSB comes after the voltages";
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest}) << "the second press was dropped";

    machine.ClearJournal();
    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(IsWindowVisible(StatusWindow()));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    const std::vector<uint32_t> off = WrittenIds(WritesBy(machine, vantor));
    ASSERT_EQ(off.size(), 4u);
    EXPECT_EQ(off.front(), kFsb) << "a lower FSB comes before the voltages";
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kNormalRequest}));
}

// The close command in the middle of a press's fade: the program ends once the switch is
// complete, never between two item writes and without touching forms already gone.
TEST_P(VantorOnTheBoard, CloseDuringTheFadeEndsTheProgramAfterTheWholeSwitch) {
    PressThenCloseDuringTheFade([&](const VantorProcess&) { ASSERT_EQ(RunTool(Tool() + " close"), 0); });
}

// A turbo profile that cannot be used gets the warning and nothing else. Here a preset below the
// board's current FSB, a profile file of six bytes, one whose header counts no records, and a
// whole profile that everyone may change.
TEST_P(VantorOnTheBoard, ProfileThatCannotBeUsedShowsTheWarningAndWritesNothing) {
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = "unusable-" + std::to_string(GetCurrentProcessId());
    const std::string path = folder + "\\" + name + ".oc";
    const struct {
        const char* what;
        DWORD profileType;  // beyond the board's four presets: the named file
        std::string bytes;
        bool everyoneMayChange;
    } cases[] = {{"preset below the FSB", 1, "", false},
                 {"six-byte profile file", 4, std::string("VDOC\x01\x00", 6), false},
                 {"profile file without records", 4, std::string("VDOC\x01\0\0\0\0\0\0\0", 12), false},
                 {"profile file that everyone may change", 4,
                  std::string("VDOC\x01\0\0\0\x01\0\0\0\x32\0\x02\x03\x02\0\0\0", 20), true}};  // DRAM voltage 2
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(path.c_str());
        std::ofstream(path, std::ios::binary) << c.bytes;
        if (c.everyoneMayChange) ASSERT_TRUE(EveryoneMayChange(path));
        AcpiSetItemValue(kFsb, 115, 2);
        ChooseTurboRole(c.profileType);
        SHSetValueA(Hive(), kSettingsKey, "ProfileName", REG_SZ, name.c_str(), DWORD(name.size() + 1));
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        PressExpectingTheWarningOnly(vantor);
    }
    DeleteFileA(path.c_str());
}

TEST_P(VantorOnTheBoard, SuspendAndResumeWriteTheCapturedValuesBack) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    SendPowerBroadcast(vantor, PBT_APMRESUMESUSPEND);  // no suspend before: nothing to write
    machine.ClearJournal();
    SendPowerBroadcast(vantor, PBT_APMSUSPEND);
    AcpiSetItemValue(kVcore, 50, 2);  // the firmware's own settings after waking
    SendPowerBroadcast(vantor, PBT_APMRESUMESUSPEND);
    EXPECT_EQ(BoardValue(kVcore), 25u);
    EXPECT_EQ(WritesBy(machine, vantor), std::vector<JournalEntry>{Wrote(kVcore, 25)});
}

TEST_P(VantorOnTheBoard, NothingIsSavedWhileTheMakersOverclockingProgramRuns) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TMainForm";
    RegisterClassA(&wc);
    HWND calder = CreateWindowExA(0, "TMainForm", "Calder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(calder, nullptr);
    machine.ClearJournal();
    SendPowerBroadcast(vantor, PBT_APMSUSPEND);
    DestroyWindow(calder);
    AcpiSetItemValue(kVcore, 50, 2);
    SendPowerBroadcast(vantor, PBT_APMRESUMESUSPEND);
    EXPECT_EQ(BoardValue(kVcore), 50u);
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
}

// Another program changes a setting through ClOcLib.dll (its example client) while turbo is on:
// the program forgets its turbo state and restores nothing.
TEST_P(VantorOnTheBoard, ASettingChangedThroughTheLibraryEndsTurbo) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";
    ASSERT_EQ(RunTool(tool + " press"), 0);
    ASSERT_TRUE(Eventually(TurboShown));

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" set dram 7"), 0);
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 7, 3}));

    // The next press switches turbo on again: a turbo notice, not a normal one, and the preset's values.
    // The preset's notice goes out before its writes: wait for the writes.
    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{110, 30, 2, 3}; }));
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kTurboRequest, kTurboRequest}));
}

// Log-off in the middle of a switch: the program lets the session end, and answers the end only
// once the switch's writes are all made (the system may end the process any time after that).
TEST_P(VantorOnTheBoard, SessionEndWaitsForTheSwitchUnderWay) {
    ChooseTurboRole(1);
    service.Stop();
    SysCtrlService late("--late 3000");  // the switch tells the service first, then writes
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually([&] { return !late.Requests().empty(); }, 10000));
    ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal) << "the switch is under way, its writes to come";

    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(vantor.MainWindow(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer));
    EXPECT_NE(answer, 0u) << "log-off may go ahead";
    ASSERT_TRUE(SendMessageTimeoutA(vantor.MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 15000, &answer));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_TRUE(StateRecordsACleanEnd());
}

// Log-off while a press still fades: no switch begins, since the process may be ended in the
// middle of it.
TEST_P(VantorOnTheBoard, SessionEndDuringTheFadeStartsNoSwitch) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    machine.ClearJournal();
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(vantor.MainWindow(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 5000, &answer));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(OsdWindow()); }, 10000));
    ASSERT_TRUE(vantor.RoundTrip());  // the feedback thread has handed its last update over
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
}

// Another program registers the hand-off message that worker threads use to reach the GUI
// thread and posts it to the application window with made-up arguments, then tries every
// message number of the application range: the program runs on and the next press still works.
TEST_P(VantorOnTheBoard, ForgedHandOffMessagesAreIgnoredAndTheNextPressWorks) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const HWND application = vantor.ApplicationWindow();
    ASSERT_NE(application, nullptr);
    const UINT handOff = RegisterWindowMessageA(kSynchronizeMessageName);
    std::mt19937_64 random(GetTickCount());
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(PostMessageA(application, handOff, WPARAM(random() % 8), LPARAM(random())));
    ASSERT_TRUE(vantor.RoundTrip());
    for (UINT message = WM_APP; message < 0xC000; ++message) {
        ASSERT_TRUE(PostMessageA(application, message, WPARAM(random()), LPARAM(random()))) << std::hex << message;
        if (message % 1024 == 0) ASSERT_TRUE(vantor.RoundTrip()) << std::hex << message;  // queues are bounded
    }
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(vantor.Running());

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{110, 30, 2, 3}; }, 10000));
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
}

// --- the display's images, decoded at the press ------------------------------------------------

// The program's folder copied whole, to damage an image of its own, for the life of the object.
class ProgramFolderCopy {
public:
    ProgramFolderCopy() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "vantor-images";
        ShellFiles(FO_DELETE, m_folder);  // left by a run that stopped
        CreateDirectoryA(m_folder.c_str(), nullptr);
        for (const char* item : {"Vantor.exe", "VdAcpi.dll", "VdAcpiBoard.txt", "imgrw.dll", "Lull.dll", "Resource", "LangFiles"})
            ShellFiles(FO_COPY, TestExeFolder() + item, m_folder);
    }
    ~ProgramFolderCopy() { ShellFiles(FO_DELETE, m_folder); }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    std::string Folder() const { return m_folder + "\\"; }
    std::string Image(const std::string& name) const { return m_folder + "\\Resource\\" + name; }

private:
    std::string m_folder;
};

using DisplayImagesOnTheBoard = VantorOnTheBoard;

// The turbo image begins as a PNG of the display's size, so the start takes it, but its data is cut
// short: the press shows the error naming it, leaves the display hidden and still switches after
// the fade's time, without waiting for the box. The next press shows its own image again.
TEST_P(DisplayImagesOnTheBoard, APressWhoseImageDoesNotDecodeShowsTheErrorAndStillSwitches) {
    ChooseTurboRole(1);
    ProgramFolderCopy copy;
    const std::string image = copy.Image("turbo_on.png");
    const std::string whole = ReadTextFile(image);
    ASSERT_GT(whole.size(), 200u);
    std::ofstream(image, std::ios::binary | std::ios::trunc) << whole.substr(0, 100);
    VantorProcess vantor(copy.Folder());
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";

    ASSERT_EQ(RunTool(tool + " press"), 0);
    const HWND box = vantor.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    const std::string text = VantorProcess::MessageBoxText(box);
    EXPECT_NE(text.find(image), std::string::npos) << text;
    EXPECT_NE(text.find("cannot be read"), std::string::npos) << text;
    ASSERT_TRUE(Eventually(TurboShown, 10000)) << "the switch comes with the box still up";
    EXPECT_FALSE(IsWindowVisible(OsdWindow()));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(box); }));

    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(StatusWindow()); }, 10000));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_TRUE(vantor.Running());
}

INSTANTIATE_TEST_SUITE_P(Vista, DisplayImagesOnTheBoard, ::testing::Values(Generation::Vista), GenerationName);

INSTANTIATE_TEST_SUITE_P(Generations, VantorOnTheBoard, ::testing::Values(Generation::Vista, Generation::Xp), GenerationName);

}  // namespace
