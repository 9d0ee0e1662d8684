// The real program on the virtual board, as each Windows generation runs it: the settings it
// leaves at its first start, the turbo cycle from the button, the notice from another program,
// and suspend and resume.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <set>

#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"

namespace {

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr const char* kVantorDefaults = "Software\\Wine\\AppDefaults\\Vantor.exe";
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;

// Windows 10 tells a program its version only as far as the program's manifest declares.
enum class Generation { Vista, Xp, Windows10 };

std::string Name(Generation g) { return g == Generation::Vista ? "Vista" : g == Generation::Xp ? "XP" : "Windows10"; }

// Vantor.exe's Windows version and Powrprof.dll for the life of the object (XP: Wine's own,
// which lacks the power-scheme functions).
class VantorGeneration {
public:
    explicit VantorGeneration(Generation g) {
        const char* version = g == Generation::Vista ? "vista" : g == Generation::Xp ? "winxp64" : "win10";
        SHSetValueA(HKEY_CURRENT_USER, kVantorDefaults, "Version", REG_SZ, version, DWORD(strlen(version) + 1));
        if (g == Generation::Xp)
            SHSetValueA(HKEY_CURRENT_USER, (std::string(kVantorDefaults) + "\\DllOverrides").c_str(), "powrprof", REG_SZ, "builtin", 8);
    }
    ~VantorGeneration() { SHDeleteKeyA(HKEY_CURRENT_USER, kVantorDefaults); }
};

std::vector<uint32_t> Values(std::initializer_list<uint32_t> ids) {
    std::vector<uint32_t> values;
    for (uint32_t id : ids) values.push_back(BoardValue(id));
    return values;
}

// The feedback windows of the running program (class and title are the forms' own).
HWND OsdWindow() { return FindWindowA("TOsdForm", nullptr); }
HWND StatusWindow() { return FindWindowA("TStatusForm", nullptr); }

bool InsideVisible(HWND window, int x, int y) {
    RECT rect;
    return window != nullptr && IsWindowVisible(window) && GetWindowRect(window, &rect) && x >= rect.left && x < rect.right &&
           y >= rect.top && y < rect.bottom;
}

// Pixels of the turbo tray image's red on the screen (the normal image is grey), outside the
// on-screen display and the status window, whose images have red of their own.
int RedPixelsOnScreen() {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    GetDIBits(memory, bitmap, 0, h, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    const HWND osd = OsdWindow(), status = StatusWindow();
    int red = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            if (p[2] > 180 && p[1] < 120 && p[0] < 110 && !InsideVisible(osd, x, y) && !InsideVisible(status, x, y)) ++red;
        }
    return red;
}

template <typename Condition>
bool Eventually(Condition condition, DWORD ms = 5000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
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

DWORD SettingValue(HKEY root, const char* name) {
    DWORD value = 0xDEAD, size = sizeof value, type = 0;
    SHGetValueA(root, kSettingsKey, name, &type, &value, &size);
    return value;
}

void SetSetting(HKEY root, const char* name, DWORD value) { SHSetValueA(root, kSettingsKey, name, REG_DWORD, &value, sizeof value); }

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

class VantorOnTheBoard : public ::testing::TestWithParam<Generation> {
protected:
    VantorOnTheBoard() : generation(GetParam()) {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) SHDeleteKeyA(root, kSettingsKey);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\VirtualBoard\\Power Schemes");  // every scheme shuts down
        machine.SetLullState("support 1\nlevel 0\nbutton 6 0\n");                // the policy shuts down
    }
    ~VantorOnTheBoard() override {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) SHDeleteKeyA(root, kSettingsKey);
        SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\VirtualBoard\\Power Schemes");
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
    // The power button's AC action in the three default schemes the Powrprof.dll stand-in keeps.
    static void SetAllSchemes(DWORD action) {
        for (const char* scheme : {"{A1841308-3541-4FAB-BC81-F71556F20B4A}", "{8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C}",
                                   "{381B4222-F694-41F0-9685-FF5BB260DF2E}"})
            SHSetValueA(HKEY_LOCAL_MACHINE, (std::string("Software\\VirtualBoard\\Power Schemes\\") + scheme).c_str(), "ButtonAC",
                        REG_DWORD, &action, sizeof action);
    }

    Generation generation;
    VantorGeneration vantorGeneration{GetParam()};
    VirtualMachine machine;
    SysCtrlService service;
};

// The first start on every generation, Windows 10 included: Vantor.exe's manifest declares
// Windows up to 8.1, so Windows 10 reports 6.3 and the settings stay in the user's hive.
using VantorFirstStart = VantorOnTheBoard;

TEST_P(VantorFirstStart, FirstStartLeavesOnlyTheBackupAndTheFlag) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(ValueNames(Hive()), (std::set<std::string>{"PowerButtonAction", "PowerButtonDisabled", "PowerButtonEventCode"}));
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonAction"), Vista() ? 3u : 6u);
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonEventCode"), 0u);
    if (Vista()) EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE).empty());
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
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));

    // Another program changed the settings: the program forgets its turbo state.
    ASSERT_EQ(RunTool(tool + " broadcast 0x2355 0"), 0);
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));

    // So the next press switches turbo on again instead of back to normal.
    ASSERT_EQ(RunTool(tool + " press"), 0);
    ASSERT_TRUE(Eventually([&] { return service.Requests().size() == 2; }, 10000));
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000));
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
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000));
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
    DWORD code = 1;
    EXPECT_TRUE(vantor.WaitForExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
}

// A preset below the board's current FSB cannot be applied: the warning shows and nothing is written.
TEST_P(VantorOnTheBoard, PresetBelowTheCurrentFsbShowsTheWarningAndWritesNothing) {
    AcpiSetItemValue(kFsb, 115, 2);
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    machine.ClearJournal();
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    EXPECT_TRUE(Eventually([] { return !IsWindowVisible(OsdWindow()); }, 16000)) << "held 10 s, faded 2.5 s";
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(IsWindowVisible(StatusWindow()));
    EXPECT_EQ(RedPixelsOnScreen(), 0);
}

TEST_P(VantorOnTheBoard, ActionGivenBackByTheUserEndsTheTurboRoleWithinTheCheckTimersPeriod) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u);
    // The user sets sleep for the power button in every scheme (Vista) or in the policy (XP).
    machine.SetLullState("support 1\nlevel 0\nbutton 2 0\n");
    SetAllSchemes(1);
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
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" set dram 7"), 0);
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }));
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 7, 3}));

    // The next press switches turbo on again: a turbo notice, not a normal one, and the preset's values.
    // The preset's notice goes out before its writes: wait for the writes.
    ASSERT_EQ(RunTool(tool + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{110, 30, 2, 3}; }));
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kTurboRequest, kTurboRequest}));
}

INSTANTIATE_TEST_SUITE_P(Generations, VantorOnTheBoard, ::testing::Values(Generation::Vista, Generation::Xp),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });
INSTANTIATE_TEST_SUITE_P(Generations, VantorFirstStart,
                         ::testing::Values(Generation::Vista, Generation::Xp, Generation::Windows10),
                         [](const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); });

}  // namespace
