#pragma once
// The real program on the virtual board as a Windows generation runs it: a fresh board, settings
// store and service for each test, the turbo role as the settings dialog leaves it, and the
// steps the end-to-end tests share (a press into turbo, a close during its fade, a run that ends
// in turbo).
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "oc/TurboState.h"
#include "support/ProgramScreen.h"
#include "support/SchemeStandIn.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"

constexpr const char* kAppDefaults = "Software\\Wine\\AppDefaults\\";
// The program and the stand-in for its settings dialog's Apply run as the same Windows generation.
constexpr const char* kProgramsOfTheGeneration[] = {"Vantor.exe", "apply_role.exe"};

// Windows 10 tells a program its version only as far as the program's manifest declares.
enum class Generation { Vista, Xp, Windows10 };

inline std::string Name(Generation g) { return g == Generation::Vista ? "Vista" : g == Generation::Xp ? "XP" : "Windows10"; }
inline std::string GenerationName(const ::testing::TestParamInfo<Generation>& info) { return Name(info.param); }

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
inline bool StateRecordsACleanEnd() {
    const std::string text = ReadTextFile(StatePath());
    TurboState state;
    return DecodeTurboState(reinterpret_cast<const uint8_t*>(text.data()), text.size(), state) && state.cleanEnd;
}

// The text of the balloon the shell shows over the notification area (Wine's is a tooltip of its
// desktop process), or empty.
inline BOOL CALLBACK FindBalloon(HWND window, LPARAM found) {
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
inline std::string BalloonText() {
    std::string text;
    EnumWindows(FindBalloon, reinterpret_cast<LPARAM>(&text));
    return text;
}

// The action of the power policy's pair the Lull.dll stand-in keeps (Windows XP).
inline DWORD LullButton(const VirtualMachine& machine) {
    std::istringstream in(machine.LullState());
    DWORD action = 0xDEAD;
    for (std::string word; in >> word;)
        if (word == "button") in >> action;
    return action;
}

inline std::set<std::string> ValueNames(HKEY root) {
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


// Writes of item values (mode 2) the program made.
inline std::vector<JournalEntry> WritesBy(const VirtualMachine& machine, const VantorProcess& vantor) {
    std::vector<JournalEntry> writes;
    for (const JournalEntry& e : machine.ValueWrites())
        if (e.pid == vantor.ProcessId()) writes.push_back(e);
    return writes;
}


// Whole folders and files through the shell; `from` may list several, each ending in a zero.
inline bool ShellFiles(UINT operation, const std::string& from, const std::string& to = "") {
    std::string source = from + '\0', target = to + '\0';
    SHFILEOPSTRUCTA op = {};
    op.wFunc = operation;
    op.pFrom = source.c_str();
    op.pTo = to.empty() ? nullptr : target.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationA(&op) == 0;
}

// The folder the program lists and loads profile files from, made if missing; empty when unknown.
inline std::string ProfileFolder() {
    char common[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, common)))
        return "";
    const std::string folder = std::string(common) + "\\VELD OC Profiles";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A fresh board and settings store for the program, run as the generation of the parameter.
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
    std::string Tool() const { return "\"" + TestExeFolder() + "vdbutton.exe\""; }
    // A press that switches turbo on, complete with its tray image.
    void PressIntoTurbo() {
        ASSERT_EQ(RunTool(Tool() + " press"), 0);
        ASSERT_TRUE(Eventually(TurboShown, 10000));
    }
    enum class End { Killed, Closed };
    // A run that ends in turbo: the program starts, a press switches turbo on and saves the state,
    // and the program ends killed (a crash, the task manager) or with its close command.
    void RunEndingInTurbo(End end) {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        PressIntoTurbo();
        ASSERT_TRUE(Exists(StatePath()));
        if (end == End::Killed) return vantor.Kill();
        vantor.PostCloseCommand();
        ASSERT_TRUE(vantor.WaitForExit(10000));
    }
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
    // The turbo role's press, and while its display still fades, `close` tells the program to end
    // (its close command, the tray menu's Exit): it ends with 0 once the whole switch is written.
    template <typename Close>
    void PressThenCloseDuringTheFade(Close close) {
        ChooseTurboRole(1);
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        ASSERT_EQ(RunTool(Tool() + " press"), 0);
        ASSERT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
        ASSERT_NO_FATAL_FAILURE(close(vantor));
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
