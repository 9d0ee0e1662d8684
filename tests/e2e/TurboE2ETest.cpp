// The real program on the virtual board, as each Windows generation runs it: the settings it
// leaves at its first start, the turbo cycle from the button, the notice from another program,
// suspend and resume, the end of the session, messages forged by another program, the turbo state
// across the program's end, items the board refuses, the warning when something else gives the
// power button its action back, the settings dialog opened from the tray icon, the dialogs'
// contents made when first needed, and the tray menu clicked with real input.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "app/ProductPorts.h"
#include "app/TrayMenu.h"
#include "component/Application.h"
#include "component/DynamicLink.h"
#include "component/Handles.h"
#include "forms/SkinTestSupport.h"
#include "forms/VdMultiLang.h"
#include "oc/TurboState.h"
#include "support/ExposedFiles.h"
#include "support/RealInput.h"
#include "support/RegistryLock.h"
#include "support/SchemeStandIn.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"
#include "WarningScreen.h"
#include "support/WineTray.h"
#include "ProgramScreen.h"

namespace {

constexpr const char* kAppDefaults = "Software\\Wine\\AppDefaults\\";
// The program and the stand-in for its settings dialog's Apply run as the same Windows generation.
constexpr const char* kProgramsOfTheGeneration[] = {"Vantor.exe", "apply_role.exe"};

// Windows 10 tells a program its version only as far as the program's manifest declares.
enum class Generation { Vista, Xp, Windows10 };

std::string Name(Generation g) { return g == Generation::Vista ? "Vista" : g == Generation::Xp ? "XP" : "Windows10"; }

// Vantor.exe's Windows version and Powrprof.dll for the life of the object (XP: Wine's own,
// which lacks the power-scheme functions).
class VantorGeneration {
public:
    explicit VantorGeneration(Generation g) {
        const char* version = g == Generation::Vista ? "vista" : g == Generation::Xp ? "winxp64" : "win10";
        for (const char* program : kProgramsOfTheGeneration) {
            const std::string key = std::string(kAppDefaults) + program;
            SHSetValueA(HKEY_CURRENT_USER, key.c_str(), "Version", REG_SZ, version, DWORD(strlen(version) + 1));
            if (g == Generation::Xp)
                SHSetValueA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str(), "powrprof", REG_SZ, "builtin", 8);
        }
    }
    ~VantorGeneration() {
        for (const char* program : kProgramsOfTheGeneration) SHDeleteKeyA(HKEY_CURRENT_USER, (std::string(kAppDefaults) + program).c_str());
    }
};

// The saved turbo state says the program ended cleanly (its close command, its menu's Exit, the
// session's end).
bool StateRecordsACleanEnd() {
    const std::string text = ReadTextFile(StatePath());
    TurboState state;
    return DecodeTurboState(reinterpret_cast<const uint8_t*>(text.data()), text.size(), state) && state.cleanEnd;
}

// The text of the balloon the shell shows over the notification area (Wine's is a tooltip of its
// desktop process), or empty.
BOOL CALLBACK FindBalloon(HWND window, LPARAM found) {
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::string(cls) != "tooltips_class32" || !IsWindowVisible(window)) return TRUE;
    char text[512] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, &length);
    if (text[0] == '\0') return TRUE;
    *reinterpret_cast<std::string*>(found) = text;
    return FALSE;
}
std::string BalloonText() {
    std::string text;
    EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&text));
    return text;
}

// The action of the power policy's pair the Lull.dll stand-in keeps (Windows XP).
DWORD LullButton(const VirtualMachine& machine) {
    std::istringstream in(machine.LullState());
    DWORD action = 0xDEAD;
    for (std::string word; in >> word;)
        if (word == "button") in >> action;
    return action;
}

std::set<std::string> ValueNames(HKEY root) {
    std::set<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.insert(name);
    }
    RegCloseKey(key);
    return names;
}

void SendPowerBroadcast(const VantorProcess& vantor, WPARAM event) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(vantor.MainWindow(), WM_POWERBROADCAST, event, 0, SMTO_BLOCK, 5000, &result);
}

// Writes of item values (mode 2) the program made.
std::vector<JournalEntry> WritesBy(const VirtualMachine& machine, const VantorProcess& vantor) {
    std::vector<JournalEntry> writes;
    for (const JournalEntry& e : machine.ValueWrites())
        if (e.pid == vantor.ProcessId()) writes.push_back(e);
    return writes;
}


// Whole folders and files through the shell; `from` may list several, each ending in a zero.
bool ShellFiles(UINT operation, const std::string& from, const std::string& to = "") {
    std::string source = from + '\0', target = to + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = operation;
    op.pFrom = source.c_str();
    op.pTo = to.empty() ? nullptr : target.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&op) == 0;
}

// The folder the program lists and loads profile files from, made if missing; empty when unknown.
std::string ProfileFolder() {
    char common[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, common)))
        return "";
    const std::string folder = std::string(common) + "\\VELD OC Profiles";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// The item/value pairs of a preset level, as the board lists them.
std::vector<std::pair<uint32_t, uint32_t>> PresetPairs(uint32_t level) {
    std::vector<uint32_t> words(1024);
    uint32_t size = uint32_t(words.size() * sizeof(uint32_t));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if ((AcpiGetChoiceItems(0x05080002, level, words.data(), &size) & 1) == 0) return pairs;
    for (size_t i = 1; i + 1 < size / sizeof(uint32_t) && words[i] != 0xFFFFFFFF; i += 2) pairs.push_back({words[i], words[i + 1]});
    return pairs;
}


class VantorOnTheBoard : public ::testing::TestWithParam<Generation> {
protected:
    VantorOnTheBoard() : generation(GetParam()) {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) SHDeleteKeyA(root, kSettingsKey);
        ResetStandInSchemes();  // every scheme shuts down
        machine.SetLullState("support 1\nlevel 0\nbutton 6 0\n");                // the policy shuts down
        ClearTurboState();
    }
    ~VantorOnTheBoard() override {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) SHDeleteKeyA(root, kSettingsKey);
        ResetStandInSchemes();
        ClearTurboState();
    }
    bool Vista() const { return generation != Generation::Xp; }
    HKEY Hive() const { return Vista() ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

    // The state the settings dialog leaves when the user chose the turbo role with a preset:
    // the power button does nothing, its shut-down action backed up.
    void ChooseTurboRole(DWORD profileType) {
        SetSetting(Hive(), "ButtonAction", 0);
        SetSetting(Hive(), "PowerButtonDisabled", 0);
        SetSetting(Hive(), "ProfileType", profileType);
        SetSetting(Hive(), "PowerButtonAction", Vista() ? 3 : 6);
        SetSetting(Hive(), "PowerButtonEventCode", 0);
        machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
        SetAllSchemes(0);
    }
    // Someone sets sleep for the power button in every scheme (Vista) or in the policy (XP).
    void GiveActionBack() {
        machine.SetLullState("support 1\nlevel 0\nbutton 2 0\n");
        SetAllSchemes(1);
    }
    static void SetAllSchemes(DWORD action) { SetStandInSchemes({action, action, action}); }
    // A press whose profile cannot be used: the warning, held 10 s and faded; no switch follows
    // (its notice and status window would come at once), nothing is written, the tray stays normal.
    void PressExpectingTheWarningOnly(const VantorProcess& vantor) {
        machine.ClearJournal();
        ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
        EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
        EXPECT_TRUE(Eventually([] { return !IsWindowVisible(OsdWindow()); }, 16000)) << "held 10 s, faded 2.5 s";
        EXPECT_FALSE(Eventually([&] { return !service.Requests().empty() || IsWindowVisible(StatusWindow()); }, 5000));
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_TRUE(WritesBy(machine, vantor).empty());
        EXPECT_EQ(RedPixelsOnScreen(), 0);
    }
    // A press's switch into turbo was under way when the program was told to end: it ends with 0
    // once the whole switch is written.
    void ExpectEndedAfterTheSwitchIntoTurbo(VantorProcess& vantor) {
        DWORD code = 1;
        EXPECT_TRUE(vantor.WaitForExit(10000, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
        EXPECT_TRUE(StateRecordsACleanEnd());
    }

    Generation generation;
    VantorGeneration vantorGeneration{GetParam()};
    VirtualMachine machine;
    SysCtrlService service;
};

// The first start on every generation, Windows 10 included: Vantor.exe's manifest declares
// Windows up to 8.1, so Windows 10 reports 6.3 and the settings stay in the user's hive.
using VantorFirstStart = VantorOnTheBoard;

// A fresh machine whose power schemes disagree (Vista: do nothing, sleep, shut down; XP: sleep):
// the first start leaves the button alone and backs nothing up; the turbo role takes the action
// away, and the ordinary role gives each scheme its own action back, which later starts keep.
TEST_P(VantorFirstStart, FirstStartChangesNoSchemeAndTheTurboRoleGivesEachSchemeItsOwnBack) {
    const std::vector<DWORD> disagreeing = {0, 1, 3};
    SetStandInSchemes(disagreeing);
    machine.SetLullState("support 1\nlevel 0\nbutton 2 0x00000000\n");
    const auto button = [&] { return Vista() ? StandInSchemes() : std::vector<DWORD>{LullButton(machine)}; };
    const std::vector<DWORD> before = button();
    const std::vector<DWORD> takenAway = Vista() ? std::vector<DWORD>{0, 0, 0} : std::vector<DWORD>{0};
    const std::string applyRole = "\"" + TestExeFolder() + "apply_role.exe\"";
    {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_EQ(button(), before) << "the first start";
        EXPECT_EQ(ValueNames(Hive()), std::set<std::string>{"PowerButtonDisabled"}) << "no backup";
        EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
        if (Vista()) EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE).empty());

        ASSERT_EQ(RunTool(applyRole + " 1"), 0);
        EXPECT_EQ(button(), takenAway);
        ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
        EXPECT_TRUE(Eventually([&] { return service.Requests().size() == 1; }, 10000)) << "the press switches turbo";
        vantor.PostCloseCommand();
        ASSERT_TRUE(vantor.WaitForExit(10000));
    }
    {
        VantorProcess vantor;  // a start in the turbo role keeps the action away
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_EQ(button(), takenAway);
        ASSERT_EQ(RunTool(applyRole + " 0"), 0);
        EXPECT_EQ(button(), before) << "each scheme's own action back";
        vantor.PostCloseCommand();
        ASSERT_TRUE(vantor.WaitForExit(10000));
    }
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(button(), before) << "a start in the ordinary role";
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
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";
    ASSERT_EQ(RunTool(tool + " press"), 0);
    ASSERT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    ASSERT_EQ(RunTool(tool + " close"), 0);
    ExpectEndedAfterTheSwitchIntoTurbo(vantor);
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

TEST_P(VantorOnTheBoard, ActionGivenBackByTheUserEndsTheTurboRoleWithinTheCheckTimersPeriod) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u);
    GiveActionBack();
    EXPECT_TRUE(Eventually([&] { return SettingValue(Hive(), "PowerButtonDisabled") == 1; }, 7000));
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonAction"), Vista() ? 1u : 2u);  // the user's choice is the one to restore
    EXPECT_TRUE(vantor.Running());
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

// --- the turbo state across the program's end ------------------------------------------------------

// The state file does not depend on the Windows generation: these run as Vista runs them.
class TurboStateOnTheBoard : public VantorOnTheBoard {
protected:
    std::string Tool() const { return "\"" + TestExeFolder() + "vdbutton.exe\""; }
    // A press that switches turbo on, complete with its tray image.
    void PressIntoTurbo() {
        ASSERT_EQ(RunTool(Tool() + " press"), 0);
        ASSERT_TRUE(Eventually(TurboShown, 10000));
    }
};

// Ended in turbo, killed or closed: the next start shows turbo without writing anything, and
// the next press writes back the values the board had before the first switch.
TEST_P(TurboStateOnTheBoard, EndedInTurboItComesBackInTurboAndThePressRestoresTheFirstValues) {
    ChooseTurboRole(1);
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "closed");
        const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
        {
            VantorProcess vantor;
            ASSERT_TRUE(vantor.Started());
            ASSERT_TRUE(vantor.RoundTrip());
            PressIntoTurbo();
            ASSERT_TRUE(Exists(StatePath()));
            if (kill) {
                vantor.Kill();
            } else {
                vantor.PostCloseCommand();
                ASSERT_TRUE(vantor.WaitForExit(10000));
            }
        }
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
        ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
        machine.ClearJournal();
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
        EXPECT_TRUE(IsWindowVisible(StatusWindow()));
        EXPECT_TRUE(WritesBy(machine, vantor).empty()) << "nothing is written at start-up";

        ASSERT_EQ(RunTool(Tool() + " press"), 0);
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
        const std::vector<JournalEntry> writes = WritesBy(machine, vantor);
        for (const JournalEntry& wrote : {Wrote(kFsb, normal[0]), Wrote(kVcore, normal[1]), Wrote(kDram, normal[2]), Wrote(kNb, normal[3])})
            EXPECT_NE(std::find(writes.begin(), writes.end(), wrote), writes.end()) << wrote;
        EXPECT_FALSE(IsWindowVisible(StatusWindow()));
        EXPECT_FALSE(Exists(StatePath()));
    }
}

// The user sets the program up with the mouse: a click on the tray icon opens the dialog at the
// work area's corner in front; the turbo role, "Turbo 10%" from the profile box and Apply store
// exactly that, and the next press applies that preset; Cancel and the close button store nothing;
// the ordinary role gives the power button its action back.
TEST_P(VantorOnTheBoard, TheTrayClickOpensTheDialogAndApplyStoresWhatWasChosen) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const auto button = [&] { return Vista() ? StandInSchemes() : std::vector<DWORD>{LullButton(machine)}; };
    const std::vector<DWORD> ownAction = button();
    const auto openDialog = [&] {
        ClickTrayIcon();
        return Eventually(DialogReady, 15000);
    };
    ASSERT_TRUE(openDialog());
    const HWND dialog = SettingDialog();
    RECT work = {}, placed = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dialog, &placed);
    EXPECT_EQ(placed.right, work.right - 20);
    EXPECT_EQ(placed.bottom, work.bottom - 5);
    EXPECT_EQ(GetForegroundWindow(), dialog);

    // Cancel and the close button store nothing.
    const std::set<std::string> before = ValueNames(Hive());
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    ASSERT_TRUE(openDialog());
    ClickMiddleOf(DialogChild("VdButton", 262, 8));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(ValueNames(Hive()), before);
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);

    // The turbo role with "Turbo 10%".
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButton", 213, 261));  // the profile box's arrow
    HWND list = nullptr;
    ASSERT_TRUE(Eventually([&] { return (list = DialogChild("TListBox")) != nullptr && IsWindowVisible(list); }));
    RECT items;
    GetWindowRect(list, &items);
    // Nothing stored selects the last preset, "Turbo 15%": its band in the selection colour gives
    // the item height, and "Turbo 10%" is the item above it.
    int height = 0, top = 0;
    realinput::Settle();
    for (int y = items.top; y < items.bottom; ++y) {
        if (realinput::ScreenPixel(items.left + 3, y) != 0xC75080) continue;
        if (height++ == 0) top = y;
    }
    ASSERT_GT(height, 5);
    realinput::ClickAt(items.left + 30, top - height / 2);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(list); }));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "ButtonAction"), 0u) << "the role minus 1";
    EXPECT_EQ(SettingValue(Hive(), "ProfileType"), 2u);
    EXPECT_EQ(SettingValue(Hive(), "OsdEnabled"), 1u);
    EXPECT_EQ(SettingValue(Hive(), "StatusEnabled"), 1u);
    char name[64] = {};
    DWORD size = sizeof name;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, name, &size);
    EXPECT_STREQ(name, "Turbo 10%");
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u) << "the turbo role took the power button's action";
    EXPECT_EQ(button(), (Vista() ? std::vector<DWORD>{0, 0, 0} : std::vector<DWORD>{0}));

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    const auto pairs = PresetPairs(2);
    ASSERT_FALSE(pairs.empty());
    for (const auto& [id, value] : pairs) EXPECT_EQ(BoardValue(id), value) << std::hex << id;

    // "Normal power button" and Apply give the power button its own action back.
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(ChooseRole(84));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
    EXPECT_EQ(button(), ownAction);
}

// A profile another program saved into the profile folder is listed after the presets; chosen
// with the keyboard in the open list and applied, it is the file the next press loads.
TEST_P(VantorOnTheBoard, AProfileFileChosenInTheDialogIsWhatThePressLoads) {
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(folder.empty());
    ShellFiles(FO_DELETE, folder + "\\*.oc");  // only this test's file is listed
    const std::string name = "Saved by the example " + std::to_string(GetCurrentProcessId());
    const std::string file = folder + "\\" + name + ".oc";
    const std::string example = "\"" + TestExeFolder() + "ClOcExample.exe\"";
    const uint32_t dram = Values({kDram})[0];
    ASSERT_NE(dram, 7u);
    ASSERT_EQ(RunTool(example + " set dram 7"), 0);
    ASSERT_EQ(RunTool(example + " save \"" + file + "\""), 0);
    ASSERT_EQ(RunTool(example + " set dram " + std::to_string(dram)), 0);

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ClickTrayIcon();
    ASSERT_TRUE(Eventually(DialogReady, 15000));
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButton", 213, 261));  // the profile box's arrow
    HWND list = nullptr;
    ASSERT_TRUE(Eventually([&] { return (list = DialogChild("TListBox")) != nullptr && IsWindowVisible(list); }));
    // Nothing stored selects the last preset; Down chooses the item after it and closes the list.
    realinput::Key(VK_DOWN, true);
    realinput::Key(VK_DOWN, false);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(list); }));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    char stored[MAX_PATH] = {};
    DWORD size = sizeof stored;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, stored, &size);
    EXPECT_EQ(std::string(stored), name);

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    EXPECT_EQ(Values({kDram})[0], 7u) << "the saved profile's DRAM voltage";
    DeleteFileA(file.c_str());
}

// Pixels of the profile box's text colour where the box shows its text (its label, 120 x 28 at
// 85, 257 in the dialog, over the box's dark image).
int ProfileBoxTextPixels() {
    RECT dialog = {};
    GetWindowRect(SettingDialog(), &dialog);
    const realinput::ScreenImage screen = realinput::GrabScreen();
    int text = 0;
    for (int y = dialog.top + 257; y < dialog.top + 257 + 28; ++y)
        for (int x = dialog.left + 85; x < dialog.left + 85 + 120; ++x) {
            const uint8_t* p = screen.At(x, y);
            if (p[0] > 0xB0 && p[1] > 0xB0 && p[2] > 0xB0) ++text;
        }
    return text;
}

using ProfileBoxOnTheBoard = VantorOnTheBoard;

// The stored profile's file goes while the program runs: the dialog then shows an empty profile
// box, an Apply keeps the stored profile, and the next press says the profile cannot be used
// (the warning display) instead of applying another one.
TEST_P(ProfileBoxOnTheBoard, AProfileFileThatIsGoneShowsAnEmptyBoxStaysStoredAndGetsTheWarning) {
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = "MyProfile-" + std::to_string(GetCurrentProcessId());
    const std::string file = folder + "\\" + name + ".oc";
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" save \"" + file + "\""), 0);
    ChooseTurboRole(4);  // beyond the board's four presets: the named file
    SHSetValueA(Hive(), kSettingsKey, "ProfileName", REG_SZ, name.c_str(), DWORD(name.size() + 1));
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const auto openDialog = [] {
        ClickTrayIcon();
        return Eventually(DialogReady, 15000);
    };
    ASSERT_TRUE(openDialog());
    realinput::Settle();
    EXPECT_GT(ProfileBoxTextPixels(), 20) << "the profile's name";
    ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));

    ASSERT_TRUE(DeleteFileA(file.c_str()));
    ASSERT_TRUE(openDialog());
    realinput::Settle();
    EXPECT_EQ(ProfileBoxTextPixels(), 0) << "the box shows a profile that is gone";
    for (int click = 0; click < 2; ++click) ClickMiddleOf(DialogChild("VdCheckBox", 53, 192));  // a change, and back
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "OsdEnabled"), 1u) << "Apply stored the settings";
    EXPECT_EQ(SettingValue(Hive(), "ProfileType"), 4u);
    char stored[MAX_PATH] = {};
    DWORD size = sizeof stored;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, stored, &size);
    EXPECT_EQ(std::string(stored), name);

    PressExpectingTheWarningOnly(vantor);
}

INSTANTIATE_TEST_SUITE_P(Vista, ProfileBoxOnTheBoard, ::testing::Values(Generation::Vista),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

// --- the dialogs' contents, made when first needed ---------------------------------------------

// The dialogs' windows exist from the start, hidden and empty; what they hold is made when first
// needed. Whichever comes first, the settings dialog must open whole.
class DialogsMadeOnTheBoard : public VantorOnTheBoard {
protected:
    static int ChildWindows(HWND window) {
        int count = 0;
        EnumChildWindows(
            window,
            [](HWND, LPARAM param) -> BOOL {
                ++*reinterpret_cast<int*>(param);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count;
    }
    // Opened with a real click on the tray icon: each control on the screen is its PNG over the
    // dialog's skin in the look the role `role` gives it; Cancel closes it.
    static void ExpectOpenedWhole(int role) {
        ClickTrayIcon();
        ASSERT_TRUE(Eventually(DialogReady, 15000));
        realinput::MouseTo(5, 700);  // no control in its mouse-over look
        realinput::Settle();
        RECT dialog = {};
        GetWindowRect(SettingDialog(), &dialog);
        TBitmap skin;
        skintest::LoadResourceBitmap("setting_bg.bmp", skin);
        const struct {
            const char* png;
            int x, y;
        } looks[] = {{role == 0 ? "radio_o.png" : "radio_n.png", 150, 84},
                     {role == 1 ? "radio_o.png" : "radio_n.png", 150, 113},
                     {role == 1 ? "turbo_red.png" : "turbo_black.png", 30, 52},
                     {role == 1 ? "arrow_n.png" : "arrow_un.png", 213, 261}};
        for (const auto& look : looks) {
            const Pixels expected = skintest::ExpectedSkin(skin, look.png, look.x, look.y);
            const RECT place = {dialog.left + look.x, dialog.top + look.y, dialog.left + look.x + expected.width,
                                dialog.top + look.y + expected.height};
            int mismatches = -1;
            Eventually([&] { return (mismatches = skintest::Mismatches(ReadScreen(place), expected)) == 0; });
            EXPECT_EQ(mismatches, 0) << look.png << " at " << look.x << "," << look.y;
        }
        ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
        ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    }
};

TEST_P(DialogsMadeOnTheBoard, TheSettingsDialogOpenedFirstAfterStartIsWholeAndReopensSo) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(ChildWindows(SettingDialog()), 0) << "its controls are made at its first opening";
    EXPECT_EQ(ChildWindows(WarningWindow()), 0) << "its buttons are made when it first shows";
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(1));
    EXPECT_EQ(ChildWindows(WarningWindow()), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(1)) << "the second opening reuses what the first made";
}

// The warning comes first, made over its own skin; the dialog opened after it shows the role now
// in force, which the warning's check changed while the dialog had nothing to load it into.
TEST_P(DialogsMadeOnTheBoard, TheSettingsDialogOpenedFirstAfterTheWarningShowedIsWhole) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    GiveActionBack();
    const HWND warning = WarningWindow();
    ASSERT_TRUE(Eventually([&] { return IsWindowVisible(warning) != FALSE; }, 7000));
    ExpectWarningAtTheCorner(warning);
    const Pixels expected = ExpectedMessage(kiln::VdMultiLang::Instance().Text("PowBtnConfigAltered"), DEFAULT_CHARSET);
    EXPECT_TRUE(Eventually([&] { return MessageOnScreen().bgra == expected.bgra; }, 2000));
    EXPECT_EQ(ChildWindows(SettingDialog()), 0) << "the warning made nothing of the settings dialog";
    ClickInWarning(kWarningOk);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(warning); }, 3000));
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(0));
    EXPECT_TRUE(vantor.Running());
}

INSTANTIATE_TEST_SUITE_P(Vista, DialogsMadeOnTheBoard, ::testing::Values(Generation::Vista),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

// --- the display's images, decoded at the press ------------------------------------------------

// The program's folder copied whole, to damage an image of its own, for the life of the object.
class ProgramFolderCopy {
public:
    ProgramFolderCopy() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "vantor-images";
        Shell(FO_DELETE, folder_);  // left by a run that stopped
        CreateDirectoryA(folder_.c_str(), nullptr);
        for (const char* item : {"Vantor.exe", "VdAcpi.dll", "VdAcpiBoard.txt", "imgrw.dll", "Lull.dll", "Resource", "LangFiles"})
            Shell(FO_COPY, TestExeFolder() + item, folder_);
    }
    ~ProgramFolderCopy() { Shell(FO_DELETE, folder_); }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    std::string Folder() const { return folder_ + "\\"; }
    std::string Image(const std::string& name) const { return folder_ + "\\Resource\\" + name; }

private:
    static void Shell(UINT operation, const std::string& from, const std::string& to = "") {
        const std::string fromList = from + std::string(1, '\0'), toList = to + std::string(1, '\0');
        SHFILEOPSTRUCTA op = {};
        op.wFunc = operation;
        op.pFrom = fromList.c_str();
        op.pTo = to.empty() ? nullptr : toList.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationA(&op);
    }

    std::string folder_;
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

INSTANTIATE_TEST_SUITE_P(Vista, DisplayImagesOnTheBoard, ::testing::Values(Generation::Vista),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

// Another program changed the DRAM voltage through ClOcLib.dll while Vantor was not running: the
// other items are still in turbo, a balloon names the changed one, and the press restores the
// other items' normal values and leaves the DRAM voltage as the other program set it.
TEST_P(TurboStateOnTheBoard, OneSettingChangedWhileItWasNotRunningKeepsTheOthersNormalValues) {
    ChooseTurboRole(1);
    {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        PressIntoTurbo();
    }
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" set dram 7"), 0);
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    std::string expected = kiln::VdMultiLang::Instance().Text("NormalChanged");
    expected.replace(expected.find("%1"), 2, "DRAM Voltage");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_FALSE(Exists(StatePath() + ".bad"));

    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{100, 25, 7, 2}; }, 10000))
        << Values({kFsb, kVcore, kDram, kNb})[2];
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(Exists(StatePath()));
}

// A state file another program holds open (a backup tool) is not damaged: the program says once
// that it cannot read it yet, a press meanwhile gets the warning and switches nothing, and once
// the file is free the next check resumes turbo, whose press brings back the normal values.
TEST_P(TurboStateOnTheBoard, AStateFileHeldOpenIsReadOnceItIsFree) {
    ChooseTurboRole(1);
    {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        PressIntoTurbo();
    }
    const std::string saved = ReadTextFile(StatePath());
    UniqueHandle held(CreateFileA(StatePath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::string expected = kiln::VdMultiLang::Instance().Text("StateUnreadable");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
    const size_t heard = service.Requests().size();
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    EXPECT_TRUE(Eventually([] { return !IsWindowVisible(OsdWindow()); }, 16000)) << "the warning, held 10 s, faded 2.5 s";
    EXPECT_FALSE(Eventually([&] { return service.Requests().size() != heard || !WritesBy(machine, vantor).empty(); }, 5000));
    EXPECT_EQ(RedPixelsOnScreen(), 0);
    held.reset();
    EXPECT_EQ(ReadTextFile(StatePath()), saved);
    EXPECT_FALSE(Exists(StatePath() + ".bad"));

    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000)) << "resumed at the next 5 s check";
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{100, 25, 0, 2}; }, 10000));
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(Exists(StatePath()));
}

// The machine restarted while turbo was on and the board came back with its own values, the
// saved normal ones: turbo is off without a word, the state goes and nothing is set aside.
TEST_P(TurboStateOnTheBoard, ARestartWhoseBoardHoldsTheNormalValuesIsQuiet) {
    ChooseTurboRole(1);
    {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        PressIntoTurbo();
        vantor.Kill();
    }
    DeleteFileA(machine.StatePath().c_str());  // the board's power-on values
    ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{100, 25, 0, 2}));
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_FALSE(Eventually([] { return !BalloonText().empty(); }, 5000)) << BalloonText();
    EXPECT_FALSE(Exists(StatePath()));
    EXPECT_FALSE(Exists(StatePath() + ".bad"));
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_EQ(RedPixelsOnScreen(), 0);
}

// The moment the machine started, as the system tells it (UTC FILETIME).
uint64_t BootTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto tickCount64 = ProcAddress<ULONGLONG(WINAPI*)()>("kernel32.dll", "GetTickCount64");
    return (uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - tickCount64() * 10000;
}

// The saved state as if written in 2000, before the machine's last start; whether it records a clean end.
bool BackdateState() {
    const std::string text = ReadTextFile(StatePath());
    TurboState state;
    if (!DecodeTurboState(reinterpret_cast<const uint8_t*>(text.data()), text.size(), state)) return false;
    state.savedAt = 0x01BF53EB256D4000;  // 2000-01-01
    if (state.savedAt >= BootTime()) return false;
    const std::vector<uint8_t> bytes = EncodeTurboState(state);
    std::ofstream(StatePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return state.cleanEnd;
}

// Turbo was on when the machine went down (killed: no clean end) and the state is older than the
// machine's start: the program writes the normal values at start and says why. Ended cleanly
// (the close command), the same old state resumes turbo.
TEST_P(TurboStateOnTheBoard, TurboFromBeforeTheLastStartIsSwitchedOffUnlessTheProgramEndedCleanly) {
    ChooseTurboRole(1);
    for (bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "ended cleanly" : "went down");
        {
            VantorProcess vantor;
            ASSERT_TRUE(vantor.Started());
            PressIntoTurbo();
            if (clean) {
                vantor.PostCloseCommand();
                ASSERT_TRUE(vantor.WaitForExit(10000));
            } else {
                vantor.Kill();
            }
        }
        EXPECT_EQ(BackdateState(), clean);
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
        machine.ClearJournal();

        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        if (clean) {
            EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
            EXPECT_TRUE(WritesBy(machine, vantor).empty());
            ASSERT_EQ(RunTool(Tool() + " press"), 0);
            EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
        } else {
            const std::string expected = kiln::VdMultiLang::Instance().Text("TurboOffAfterCrash");
            EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
            EXPECT_FALSE(WritesBy(machine, vantor).empty());
            EXPECT_EQ(RedPixelsOnScreen(), 0);
        }
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{100, 25, 0, 2}));
        EXPECT_FALSE(Exists(StatePath()));
    }
}

// A file that is not a turbo state: set aside with a balloon, nothing written.
TEST_P(TurboStateOnTheBoard, AForeignStateFileIsSetAside) {
    CreateDirectoryA(StateFolder().c_str(), nullptr);
    std::ofstream(StatePath(), std::ios::binary) << "not a turbo state";
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(Eventually([] { return !BalloonText().empty(); }, 10000));
    EXPECT_EQ(ReadTextFile(StatePath() + ".bad"), "not a turbo state");
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
}

// A board that refuses the DRAM voltage: the press completes, the journal shows the refusal and a
// balloon in the user's language names the item.
TEST_P(TurboStateOnTheBoard, AnItemTheBoardRefusesIsNamedInABalloon) {
    std::ofstream(machine.BoardPath(), std::ios::binary) << DefaultBoardText() << "\nfault write 0x03020032\n";
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    machine.ClearJournal();
    PressIntoTurbo();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 0, 3}));
    const std::vector<JournalEntry> journal = machine.Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), JournalEntry{kDram, 2, 2, false, 0}), journal.end());
    std::string text = kiln::VdMultiLang::Instance().Text("SettingsNotTaken");
    text.replace(text.find("%1"), 2, "DRAM Voltage");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == text; }, 10000)) << BalloonText();
}


TEST_P(VantorOnTheBoard, WarningShowsOncePerChangeAtTheCornerInTheUsersLanguageAndItsButtonsHideIt) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const HWND warning = WarningWindow();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(IsWindowVisible(warning));
    const std::string text = kiln::VdMultiLang::Instance().Text("PowBtnConfigAltered");
    ASSERT_GT(text.size(), 20u);
    struct Hide {
        const char* button;
        POINT centre;  // in the dialog
    };
    for (const Hide& hide : {Hide{"OK", kWarningOk}, Hide{"close", kWarningClose}}) {
        GiveActionBack();
        ASSERT_TRUE(Eventually([&] { return IsWindowVisible(warning) != FALSE; }, 7000)) << hide.button;
        ExpectWarningAtTheCorner(warning);
        const Pixels expected = ExpectedMessage(text, DEFAULT_CHARSET);
        EXPECT_TRUE(Eventually([&] { return MessageOnScreen().bgra == expected.bgra; }, 2000)) << hide.button;
        ClickInWarning(hide.centre);
        EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(warning); }, 3000)) << hide.button;
        // One warning for one change: the next checks find nothing new.
        Sleep(6000);
        EXPECT_FALSE(IsWindowVisible(warning)) << hide.button;
        EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
        // The user chooses the turbo role again, and the next change warns again.
        ChooseTurboRole(1);
    }
    EXPECT_TRUE(vantor.Running());
}

TEST_P(VantorOnTheBoard, WithTheOrdinaryRoleAGivenBackActionWarnsOfNothing) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_NE(WarningWindow(), nullptr);
    GiveActionBack();
    Sleep(6000);
    EXPECT_TRUE(vantor.RoundTrip());
    EXPECT_FALSE(IsWindowVisible(WarningWindow()));
}

// The forms start-up made, each hidden: the shadows owned by their dialogs, the settings shadow
// prepared at the settings dialog's place.
TEST(VantorForms, EveryFormExistsHiddenAfterStartUpWithItsShadowOwnedAndPrepared) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    std::vector<std::pair<std::string, HWND>> forms;
    auto collect = [](HWND window, LPARAM param) -> BOOL {
        auto* found = reinterpret_cast<std::pair<DWORD, std::vector<std::pair<std::string, HWND>>*>*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        char cls[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        if (pid == found->first && std::string(cls) != "TApplication") found->second->push_back({cls, window});
        return TRUE;
    };
    std::pair<DWORD, std::vector<std::pair<std::string, HWND>>*> search{vantor.ProcessId(), &forms};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    const std::vector<std::string> order = {"TMainForm", "TSettingForm", "TSettingShadowForm", "TStatusForm", "TOsdForm",
                                            "TPwrBtnChangeFrom", "TPwrBtnChangeShadow"};
    std::vector<std::string> classes;
    for (const auto& form : forms) {
        if (std::find(order.begin(), order.end(), form.first) == order.end()) continue;  // helper windows
        classes.push_back(form.first);
        EXPECT_FALSE(IsWindowVisible(form.second)) << form.first;
    }
    // Newest on top: the order of creation read from the bottom up.
    std::reverse(classes.begin(), classes.end());
    EXPECT_EQ(classes, order);
    const HWND setting = FindWindowA("TSettingForm", "Setting");
    const HWND settingShadow = FindWindowA("TSettingShadowForm", nullptr);
    EXPECT_EQ(GetWindow(settingShadow, GW_OWNER), setting);
    EXPECT_EQ(GetWindow(FindWindowA("TPwrBtnChangeShadow", nullptr), GW_OWNER), WarningWindow());
    RECT dialog = {}, shadow = {};
    GetWindowRect(setting, &dialog);
    GetWindowRect(settingShadow, &shadow);
    EXPECT_EQ(shadow.left, dialog.left);
    EXPECT_EQ(shadow.top, dialog.top);
    EXPECT_NE(GetWindowLongPtrA(settingShadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
}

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
        folder_ = std::string(temp) + "Vantor menu test\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        std::string from;
        for (const char* item : {"Vantor.exe", "VdAcpi.dll", "Lull.dll", "imgrw.dll", "Resource", "LangFiles"})
            from += TestExeFolder() + item + '\0';
        from.pop_back();
        copied_ = ShellFiles(FO_COPY, from, folder_);
    }
    ~ProgramInSpacedFolder() { ShellFiles(FO_DELETE, folder_.substr(0, folder_.size() - 1)); }
    bool Copied() const { return copied_; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    bool copied_ = false;
};

class TrayMenuOnTheBoard : public VantorOnTheBoard {
protected:
    TrayMenuOnTheBoard() { RemoveRunValue(); }
    ~TrayMenuOnTheBoard() override { RemoveRunValue(); }
    std::string Tool() const { return "\"" + TestExeFolder() + "vdbutton.exe\""; }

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
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    ASSERT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    ASSERT_NO_FATAL_FAILURE(Choose(vantor, kExitItem));
    ExpectEndedAfterTheSwitchIntoTurbo(vantor);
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

INSTANTIATE_TEST_SUITE_P(Vista, TrayMenuOnTheBoard, ::testing::Values(Generation::Vista),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

INSTANTIATE_TEST_SUITE_P(Vista, TurboStateOnTheBoard, ::testing::Values(Generation::Vista),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

INSTANTIATE_TEST_SUITE_P(Generations, VantorOnTheBoard, ::testing::Values(Generation::Vista, Generation::Xp),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });
INSTANTIATE_TEST_SUITE_P(Generations, VantorFirstStart,
                         ::testing::Values(Generation::Vista, Generation::Xp, Generation::Windows10),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

}  // namespace
