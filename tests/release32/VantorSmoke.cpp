// The 32-bit Vantor.exe as users get it, on the virtual board copied beside it: start-up with its
// window and tray icon, presses into turbo and back with the board's values read back, a profile
// file as the turbo profile, a profile that is refused, the tray click that opens the settings
// dialog, the close command during a switch and the restart that resumes turbo. The scenarios
// follow each other on one machine, as a user's session would.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "release32/Smoke.h"
#include "support/RealInput.h"
#include "support/Screen.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"
#include "support/WineTray.h"

namespace {

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;
// FSB, core, DRAM and north-bridge voltage indexes.
const std::vector<uint32_t> kNormal = {100, 25, 0, 2};   // the default board at power-on
const std::vector<uint32_t> kPreset1 = {110, 30, 2, 3};  // "Turbo 5%"
const std::vector<uint32_t> kFromFile = {120, 35, 5, 2};
// Every process under emulation starts and draws many times slower than under 64-bit Wine:
// generous bounds for what must come, never a measure of time.
constexpr DWORD kPatience = 120000;

std::vector<uint32_t> Values() { return {BoardValue(kFsb), BoardValue(kVcore), BoardValue(kDram), BoardValue(kNb)}; }

template <typename Condition>
bool Eventually(Condition condition, DWORD ms = kPatience) {
    for (DWORD waited = 0; waited < ms; waited += 100) {
        realinput::Pump();
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

HWND OsdWindow() { return FindWindowA("TOsdForm", nullptr); }
HWND StatusWindow() { return FindWindowA("TStatusForm", nullptr); }
HWND SettingDialog() { return FindWindowA("TSettingForm", "Setting"); }
bool Visible(HWND window) { return window != nullptr && IsWindowVisible(window); }

// Wine's stand-in notification area, shown once an icon is in it.
HWND TrayWindow() { return FindWindowA(nullptr, "Wine System Tray"); }

// The red of the turbo tray image in Wine's stand-in notification area (the normal image is grey).
int RedPixelsInTray() {
    const HWND tray = TrayWindow();
    RECT rect = {};
    if (!Visible(tray) || !GetWindowRect(tray, &rect)) return 0;
    const Pixels pixels = ReadScreen(rect);
    int red = 0;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const COLORREF c = pixels.At(x, y);
            if (GetRValue(c) > 180 && GetGValue(c) < 120 && GetBValue(c) < 110) ++red;
        }
    return red;
}

// The hardware button, as the board's ACPI service reports it.
void Press() { PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("WM_VELD_BROADCAST_MESSAGE"), 0x2255, 0); }

void SetSetting(const char* name, DWORD value) { SHSetValueA(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value); }

std::set<std::string> SettingNames() {
    std::set<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.insert(name);
    }
    RegCloseKey(key);
    return names;
}

DWORD SettingValue(const char* name) {
    DWORD value = 0xDEAD, size = sizeof value, type = 0;
    SHGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, &type, &value, &size);
    return value;
}

std::string AppDataFolder(int csidl) {
    char folder[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder);
    return folder;
}
std::string StatePath() { return AppDataFolder(CSIDL_APPDATA) + "\\Vantor\\TurboState.dat"; }
std::string ProfileFolder() {
    const std::string folder = AppDataFolder(CSIDL_COMMON_APPDATA) + "\\VELD OC Profiles";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteProfile(const std::string& name, const std::string& bytes) {
    std::ofstream(ProfileFolder() + "\\" + name + ".oc", std::ios::binary) << bytes;
}

std::string Le(uint32_t word) { return std::string(reinterpret_cast<const char*>(&word), 4); }

// The machine of the session: a fresh board, the Lull stand-in's state beside it, the service.
struct Session {
    VirtualMachine machine;
    SysCtrlService service;
    std::unique_ptr<VantorProcess> vantor;
    std::string shots;  // the folder of the screenshots, ending in a backslash

    std::vector<JournalEntry> WritesByVantor() const {
        std::vector<JournalEntry> writes;
        for (const JournalEntry& e : machine.ValueWrites())
            if (vantor && e.pid == vantor->ProcessId()) writes.push_back(e);
        return writes;
    }
    // The screen as the X server shows it, taken by the lane (this Wine's own reading of the
    // screen misses layered windows): the request is a file NAME.ask in the folder, the lane
    // answers with NAME-32bit.png and takes the request away.
    bool Screenshot(const std::string& name) const {
        const std::string ask = shots + name + ".ask";
        std::ofstream(ask) << name;
        return Eventually([&] { return !Exists(ask); }) && Exists(shots + name + "-32bit.png");
    }
    bool Alive() const { return vantor && vantor->Running(); }
    // Waits for `condition` while the program runs: a program that ended fails at once.
    template <typename Condition>
    bool Await(Condition condition) const {
        return Eventually([&] { return condition() || !Alive(); }) && condition();
    }
    void Start() {
        vantor = std::make_unique<VantorProcess>(TestExeFolder(), VantorProcess::Wait::No);
        SMOKE_REQUIRE(vantor->WaitForMainWindow(kPatience));
        SMOKE_REQUIRE(RoundTrip());
    }
    // Everything posted to the program before has been handled.
    bool RoundTrip() const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(vantor->MainWindow(), WM_NULL, 0, 0, SMTO_BLOCK, kPatience, &result) != 0;
    }
};
Session* g_session = nullptr;

// The state the settings dialog leaves for the turbo role: a preset (type 1 to 3) or the named
// profile file (type 4); the power button does nothing, its shut-down action backed up.
void ChooseTurboRole(DWORD profileType, const std::string& profileName = "") {
    SetSetting("ButtonAction", 0);
    SetSetting("PowerButtonDisabled", 0);
    SetSetting("ProfileType", profileType);
    SetSetting("PowerButtonAction", 3);
    SetSetting("PowerButtonEventCode", 0);
    SHSetValueA(HKEY_CURRENT_USER, kSettingsKey, "ProfileName", REG_SZ, profileName.c_str(), DWORD(profileName.size() + 1));
    g_session->machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
}

// A press whose switch ends on `values`: the status window is shown after the writes, the service
// hears `request`, the tray shows the turbo image (or not).
void PressAndExpect(const std::vector<uint32_t>& values, const std::string& request, bool turbo) {
    Session& s = *g_session;
    const size_t heard = s.service.Requests().size();
    s.machine.ClearJournal();
    const std::vector<uint32_t> before = Values();
    std::printf("  board before the press: %s\n", smoke::Show(before).c_str());
    SMOKE_REQUIRE(s.Alive());
    Press();
    SMOKE_CHECK(s.Await([&] { return Visible(OsdWindow()); }));
    SMOKE_REQUIRE(s.Await([&] { return s.service.Requests().size() == heard + 1 && Visible(StatusWindow()) == turbo && Values() == values; }));
    SMOKE_CHECK(s.Await([&] { return (RedPixelsInTray() > 20) == turbo; }));
    std::printf("  board after the fade:   %s\n", smoke::Show(Values()).c_str());
    SMOKE_CHECK_EQ(s.service.Requests().back(), request);
    const std::vector<JournalEntry> writes = s.WritesByVantor();
    const uint32_t ids[] = {kFsb, kVcore, kDram, kNb};
    for (size_t i = 0; i < 4; ++i)  // every item that changed, written by the program itself
        if (values[i] != before[i]) SMOKE_CHECK(std::find(writes.begin(), writes.end(), Wrote(ids[i], values[i])) != writes.end());
}

void StartsWithItsWindowAndTrayIcon() {
    Session& s = *g_session;
    SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    ChooseTurboRole(1);
    s.Start();
    const HWND main = FindWindowA("TMainForm", "Vantor");
    SMOKE_CHECK_EQ(reinterpret_cast<uintptr_t>(main), reinterpret_cast<uintptr_t>(s.vantor->MainWindow()));
    SMOKE_CHECK(!IsWindowVisible(main));
    SMOKE_CHECK(s.Await([] { return Visible(TrayWindow()); }));
    SMOKE_CHECK(s.Await([] { return RedPixelsInTray() == 0; }));  // the normal image
    SMOKE_CHECK_EQ(SettingValue("PowerButtonDisabled"), 0u);           // the turbo role stands
    SMOKE_CHECK_EQ(Values(), kNormal);
}

void PressSwitchesIntoTurboAndBack() {
    PressAndExpect(kPreset1, kTurboRequest, true);
    SMOKE_CHECK(Exists(StatePath()));
    PressAndExpect(kNormal, kNormalRequest, false);
    SMOKE_CHECK(!Exists(StatePath()));
}

void AProfileFileIsTheTurboProfile() {
    const std::string name = "smoke32-" + std::to_string(GetCurrentProcessId());
    WriteProfile(name, "VDOC" + Le(1) + Le(3) + Le(kFsb) + Le(120) + Le(kDram) + Le(5) + Le(kVcore) + Le(35));
    ChooseTurboRole(4, name);
    PressAndExpect(kFromFile, kTurboRequest, true);
    PressAndExpect(kNormal, kNormalRequest, false);
    DeleteFileA((ProfileFolder() + "\\" + name + ".oc").c_str());
}

// A profile file of six bytes: the warning display shows and fades, nothing is written, the
// service hears nothing, tray and status stay normal.
void ARefusedProfileShowsTheWarningAndWritesNothing() {
    Session& s = *g_session;
    const std::string name = "six-bytes-" + std::to_string(GetCurrentProcessId());
    WriteProfile(name, std::string("VDOC\x01\x00", 6));
    ChooseTurboRole(4, name);
    const size_t heard = s.service.Requests().size();
    s.machine.ClearJournal();
    SMOKE_REQUIRE(s.Alive());
    Press();
    SMOKE_CHECK(s.Await([] { return Visible(OsdWindow()); }));
    SMOKE_CHECK(s.Await([] { return !Visible(OsdWindow()); }));
    SMOKE_REQUIRE(s.RoundTrip());
    SMOKE_CHECK(s.WritesByVantor().empty());
    SMOKE_CHECK_EQ(s.service.Requests().size(), heard);
    SMOKE_CHECK(!Visible(StatusWindow()));
    SMOKE_CHECK_EQ(RedPixelsInTray(), 0);
    SMOKE_CHECK_EQ(Values(), kNormal);
    DeleteFileA((ProfileFolder() + "\\" + name + ".oc").c_str());
}

// A real click on the tray icon opens the dialog at the work area's corner; its screenshot is
// kept; Cancel closes it and stores nothing.
void ATrayClickOpensTheSettingsDialog() {
    Session& s = *g_session;
    const HWND tray = TrayWindow();
    SMOKE_REQUIRE(s.Alive() && Visible(tray));
    const std::set<std::string> before = SettingNames();
    const POINT icon = winetray::FirstIconCentre(tray);
    realinput::ClickAt(icon.x, icon.y);
    HWND dialog = nullptr;
    const auto ready = [&] {
        dialog = SettingDialog();
        return Visible(dialog) && IsWindowEnabled(dialog) && Visible(FindWindowExA(dialog, nullptr, "VdButtonTx", nullptr));
    };
    SMOKE_REQUIRE(s.Await(ready));
    realinput::Settle();
    RECT work = {}, placed = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dialog, &placed);
    SMOKE_CHECK_EQ(placed.right, work.right - 20);
    SMOKE_CHECK_EQ(placed.bottom, work.bottom - 5);
    SMOKE_CHECK(s.Screenshot("settings-dialog"));

    // Cancel, the text button at (218, 306) of the dialog.
    HWND cancel = nullptr;
    for (HWND child = FindWindowExA(dialog, nullptr, "VdButtonTx", nullptr); child != nullptr;
         child = FindWindowExA(dialog, child, "VdButtonTx", nullptr)) {
        RECT r = {};
        GetWindowRect(child, &r);
        if (r.left - placed.left == 218 && r.top - placed.top == 306) cancel = child;
    }
    SMOKE_REQUIRE(cancel != nullptr);
    RECT r = {};
    GetWindowRect(cancel, &r);
    realinput::ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SMOKE_CHECK(s.Await([] { return !Visible(SettingDialog()); }));
    SMOKE_CHECK_EQ(SettingNames(), before);
}

// The close command while a press's switch is under way: the program ends with 0 once the whole
// switch is written, and leaves its turbo state behind.
void CloseDuringASwitchEndsAfterTheWholeSwitch() {
    Session& s = *g_session;
    ChooseTurboRole(1);
    SMOKE_REQUIRE(s.Alive());
    Press();
    SMOKE_REQUIRE(s.Await([] { return Visible(OsdWindow()); }));
    s.vantor->PostCloseCommand();
    DWORD code = 1;
    SMOKE_REQUIRE(s.vantor->WaitForExit(kPatience, &code));
    SMOKE_CHECK_EQ(code, 0u);
    SMOKE_CHECK_EQ(Values(), kPreset1);
    SMOKE_CHECK(Exists(StatePath()));
}

// Started again, the program comes up in turbo from its state file without writing anything, and
// the next press writes the normal settings back.
void ARestartResumesTurboFromTheStateFile() {
    Session& s = *g_session;
    s.machine.ClearJournal();
    s.Start();
    SMOKE_CHECK(s.Await([] { return Visible(StatusWindow()) && RedPixelsInTray() > 20; }));
    SMOKE_REQUIRE(s.RoundTrip());
    SMOKE_CHECK(s.WritesByVantor().empty());
    PressAndExpect(kNormal, kNormalRequest, false);
    SMOKE_CHECK(!Exists(StatePath()));
    s.vantor->PostCloseCommand();
    DWORD code = 1;
    SMOKE_CHECK(s.vantor->WaitForExit(kPatience, &code));
    SMOKE_CHECK_EQ(code, 0u);
}

}  // namespace

// The folder for the screenshot is the first argument (a Windows path ending in a backslash).
int main(int argc, char** argv) {
    SetCurrentDirectoryA(TestExeFolder().c_str());  // the board file beside the program
    Session session;
    session.shots = argc > 1 ? argv[1] : TestExeFolder();
    g_session = &session;
    for (int i = 0; i < 600 && !WaitNamedPipeA("\\\\.\\PIPE\\VELD SYSTEM CONTROL PIPE", 1); ++i) Sleep(100);
    const int failed = smoke::RunScenarios("Vantor.exe (32-bit)", {
                                                                      {"StartsWithItsWindowAndTrayIcon", StartsWithItsWindowAndTrayIcon},
                                                                      {"PressSwitchesIntoTurboAndBack", PressSwitchesIntoTurboAndBack},
                                                                      {"AProfileFileIsTheTurboProfile", AProfileFileIsTheTurboProfile},
                                                                      {"ARefusedProfileShowsTheWarningAndWritesNothing",
                                                                       ARefusedProfileShowsTheWarningAndWritesNothing},
                                                                      {"ATrayClickOpensTheSettingsDialog", ATrayClickOpensTheSettingsDialog},
                                                                      {"CloseDuringASwitchEndsAfterTheWholeSwitch",
                                                                       CloseDuringASwitchEndsAfterTheWholeSwitch},
                                                                      {"ARestartResumesTurboFromTheStateFile", ARestartResumesTurboFromTheStateFile},
                                                                  });
    SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    return failed;
}
