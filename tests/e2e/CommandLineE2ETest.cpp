// Vantor.exe with arguments on the virtual board: the commands as a script runs them, with their
// standard output, standard error and exit code, the copy running and not, in the turbo role and
// not, during a switch; and the command pipe's access list as the running copy made it.
// A request from a process of another user cannot be made under Wine (every process is the same
// user): the access list is read back instead.
#include <gtest/gtest.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <fstream>

#include "app/CommandServer.h"
#include "support/BoardWriteHold.h"
#include "support/SchemeStandIn.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"

namespace {

// The string form of this process's user SID.
std::string CurrentUserSidText() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE user[256];
    DWORD size = sizeof user;
    GetTokenInformation(token, TokenUser, user, size, &size);
    CloseHandle(token);
    char* text = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &text);
    const std::string sid = text ? text : "";
    LocalFree(text);
    return sid;
}

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;

struct CommandRun {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

// Vantor.exe with the arguments, its output taken from pipes as a script's shell takes it.
CommandRun RunVantor(const std::string& args) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 1 << 16);
    CreatePipe(&errRead, &errWrite, &inherit, 1 << 16);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::string line = "\"" + TestExeFolder() + "Vantor.exe\" " + args;
    PROCESS_INFORMATION info = {};
    CommandRun run;
    const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, TestExeFolder().c_str(),
                                        &startup, &info);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        run.out = ReadAll(outRead);
        run.err = ReadAll(errRead);
        WaitForSingleObject(info.hProcess, 60000);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        run.code = int(code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void SetSetting(const char* name, DWORD value) { SHSetValueA(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value); }

std::vector<uint32_t> Values() { return {BoardValue(kFsb), BoardValue(kVcore), BoardValue(kDram), BoardValue(kNb)}; }

template <typename Condition>
bool Eventually(Condition condition, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

// The item's index as /status /json printed it.
uint32_t JsonIndex(const std::string& json, uint32_t id) {
    char key[64];
    snprintf(key, sizeof key, "\"id\":\"0x%08x\"", id);
    const size_t item = json.find(key);
    const size_t index = json.find("\"index\":", item);
    if (item == std::string::npos || index == std::string::npos) return 0xDEAD;
    return uint32_t(strtoul(json.c_str() + index + 8, nullptr, 10));
}

// The program's saved turbo state, so that every test starts from the normal settings.
void ClearTurboState() {
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    const std::string folder = std::string(appData) + "\\Vantor\\";
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "TurboState.dat*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do DeleteFileA((folder + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

// A copy that /start began and a failed test left running.
void EndStartedCopy() {
    const HWND window = FindWindowA("TMainForm", "Vantor");
    if (window == nullptr) return;
    PostMessageA(window, WM_USER, 0x55, 0);
    Eventually([] { return FindWindowA("TMainForm", "Vantor") == nullptr; });
}

class CommandLine : public ::testing::Test {
protected:
    CommandLine() { ResetSettings(); }
    ~CommandLine() override {
        EndStartedCopy();
        ResetSettings();
    }
    void ResetSettings() {
        ClearTurboState();
        SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        ResetStandInSchemes();
        machine.SetLullState("support 1\nlevel 0\nbutton 6 0\n");
    }
    // As the settings dialog leaves the turbo role with preset level 1 (Windows Vista and later).
    void ChooseTurboRole() {
        SetSetting("ButtonAction", 0);
        SetSetting("PowerButtonDisabled", 0);
        SetSetting("ProfileType", 1);
        SetSetting("PowerButtonAction", 3);
        SetSetting("PowerButtonEventCode", 0);
        machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
        SetStandInSchemes({0, 0, 0});
    }

    VirtualMachine machine;
    SysCtrlService service;
};

TEST_F(CommandLine, WithoutARunningCopy) {
    const struct {
        const char* args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {"/status", 1, "", "Vantor is not running.\r\n"},
        {"/status /json", 1, "{\"running\":false}\r\n", "Vantor is not running.\r\n"},
        {"/turbo on", 1, "", "Vantor is not running.\r\n"},
        {"/turbo toggle /nowait", 1, "", "Vantor is not running.\r\n"},
        {"/settings", 1, "", "Vantor is not running.\r\n"},
        {"/exit", 1, "", "Vantor is not running.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandRun run = RunVantor(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), nullptr) << "no command starts a tray copy";
}

TEST_F(CommandLine, UsageAndHelpNeedNoRunningCopy) {
    const CommandRun help = RunVantor("/?");
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(Has(help.out, "Usage: Vantor.exe [command]")) << help.out;
    EXPECT_TRUE(Has(help.out, "Exit codes: 0 done, 1 Vantor is not running, 2 usage"));
    EXPECT_EQ(help.err, "");
    for (const char* wrong : {"/bogus", "/turbo sideways", "/status /xml", "status"}) {
        SCOPED_TRACE(wrong);
        const CommandRun run = RunVantor(wrong);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("Vantor: ", 0), 0u) << run.err;
        EXPECT_TRUE(Has(run.err, "Usage: Vantor.exe"));
    }
    for (const std::string& text : {help.out, RunVantor("/bogus").err})
        for (char c : text) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

TEST_F(CommandLine, StartStartsOneCopyAndExitEndsIt) {
    const CommandRun start = RunVantor("/start");
    EXPECT_EQ(start.code, 0) << start.err;
    EXPECT_TRUE(Has(start.out, "Vantor is running (process ")) << start.out;
    ASSERT_NE(FindWindowA("TMainForm", "Vantor"), nullptr);
    const CommandRun again = RunVantor("/start");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "Vantor is already running.\r\n");
    const CommandRun exit = RunVantor("/exit");
    EXPECT_EQ(exit.code, 0) << exit.err;
    EXPECT_EQ(exit.out, "Vantor is ending.\r\nVantor has ended.\r\n");
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), nullptr);
}

// The turbo role: a switch each way, the board's values in the status, what is refused meanwhile.
TEST_F(CommandLine, TurboAndStatusInTheTurboRole) {
    ChooseTurboRole();
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::vector<uint32_t> normal = Values();

    const CommandRun before = RunVantor("/status");
    EXPECT_EQ(before.code, 0) << before.err;
    for (const char* line : {"Turbo: off\r\n", "Button role: turbo button\r\n", "Switch under way: no\r\n",
                             "  FSB Frequency: ", " MHz (index ", "Not taken at the last switch: none\r\n"})
        EXPECT_TRUE(Has(before.out, line)) << line << "\n" << before.out;

    const CommandRun on = RunVantor("/turbo on");
    EXPECT_EQ(on.code, 0) << on.err;
    EXPECT_EQ(on.out, "Turbo is on.\r\n");
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 2, 3})) << "the switch was over when the command ended";
    EXPECT_EQ(service.Requests(), std::vector<std::string>{kTurboRequest});

    const CommandRun json = RunVantor("/status /json");
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out.rfind("{\"running\":true,\"pid\":" + std::to_string(vantor.ProcessId()) + ",\"turbo\":true,\"role\":\"turbo\"", 0), 0u)
        << json.out;
    for (uint32_t id : {kFsb, kVcore, kDram, kNb}) EXPECT_EQ(JsonIndex(json.out, id), BoardValue(id)) << std::hex << id;
    EXPECT_TRUE(Has(json.out, "\"notTaken\":[]}"));

    const CommandRun again = RunVantor("/turbo on");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "Turbo is already on.\r\n");

    // Begun without waiting, its display faded, and held at its first write for as long as the
    // commands take: everything else is refused until the switch is over, and the status says
    // at once that it is under way.
    BoardWriteHold hold;
    const CommandRun off = RunVantor("/turbo off /nowait");
    EXPECT_EQ(off.code, 0) << off.err;
    EXPECT_EQ(off.out, "Switching turbo off.\r\n");
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(FindWindowA("TOsdForm", nullptr)); }, 20000));
    const CommandRun during = RunVantor("/turbo toggle");
    EXPECT_EQ(during.code, 3);
    EXPECT_EQ(during.out, "");
    EXPECT_EQ(during.err, "A switch is under way; nothing was changed. Try again when it is over.\r\n");
    const CommandRun statusDuring = RunVantor("/status");
    EXPECT_EQ(statusDuring.code, 0);
    EXPECT_TRUE(Has(statusDuring.out, "Switch under way: yes\r\n")) << statusDuring.out;
    EXPECT_TRUE(Has(statusDuring.out, "Turbo: on\r\n")) << statusDuring.out;
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 2, 3})) << "nothing written while held";
    hold.Release();
    ASSERT_TRUE(Eventually([&] { return service.Requests().size() == 2; }));
    EXPECT_TRUE(Eventually([&] { return Has(RunVantor("/status").out, "Switch under way: no"); }));
    EXPECT_EQ(Values(), normal);
    EXPECT_TRUE(Has(RunVantor("/status").out, "Turbo: off\r\n"));
}

TEST_F(CommandLine, TurboIsRefusedOutsideTheTurboRoleButOffStaysPossible) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    machine.ClearJournal();
    for (const char* args : {"/turbo on", "/turbo toggle", "/turbo on /nowait"}) {
        SCOPED_TRACE(args);
        const CommandRun run = RunVantor(args);
        EXPECT_EQ(run.code, 3);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "The button is not the turbo button; choose the turbo role in the settings first.\r\n");
    }
    const CommandRun off = RunVantor("/turbo off");
    EXPECT_EQ(off.code, 0);
    EXPECT_EQ(off.out, "Turbo is already off.\r\n");
    const CommandRun status = RunVantor("/status");
    EXPECT_TRUE(Has(status.out, "Button role: power button\r\n")) << status.out;
    EXPECT_TRUE(machine.ValueWrites().empty()) << "nothing was written";
}

TEST_F(CommandLine, SettingsOpensTheDialogAsTheTrayClickDoes) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_FALSE(IsWindowVisible(FindWindowA("TSettingForm", "Setting")));
    const CommandRun run = RunVantor("/settings");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "The settings dialog is open.\r\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(FindWindowA("TSettingForm", "Setting")) != FALSE; }));
}

// A board that refuses the DRAM voltage: the switch completes, the command says which item did
// not take and ends with 4, and the status names it with the value the board holds.
TEST_F(CommandLine, ItemsThatDidNotTakeEndTheSwitchWithFour) {
    std::ofstream(machine.BoardPath(), std::ios::binary) << DefaultBoardText() << "\nfault write 0x03020032\n";
    ChooseTurboRole();
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const CommandRun on = RunVantor("/turbo on");
    EXPECT_EQ(on.code, 4);
    EXPECT_EQ(on.out, "");
    EXPECT_EQ(on.err, "Turbo is on.\r\nItems the board did not take: DRAM Voltage\r\n");
    const CommandRun json = RunVantor("/status /json");
    EXPECT_EQ(json.code, 0);
    EXPECT_TRUE(Has(json.out, "\"notTaken\":[\"DRAM Voltage\"]}")) << json.out;
    EXPECT_EQ(JsonIndex(json.out, kDram), BoardValue(kDram));
    EXPECT_EQ(JsonIndex(json.out, kFsb), 110u);
}

// A preset below the board's FSB cannot be used: the press shows the warning display, nothing
// is switched, and the command says so once the display is over.
TEST_F(CommandLine, AProfileThatCannotBeUsedIsRefusedAfterTheWarning) {
    AcpiSetItemValue(kFsb, 115, 2);
    ChooseTurboRole();
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    machine.ClearJournal();
    const CommandRun on = RunVantor("/turbo on");
    EXPECT_EQ(on.code, 3);
    EXPECT_EQ(on.out, "");
    EXPECT_EQ(on.err, "Turbo stays off: the turbo profile cannot be used.\r\n");
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(CommandLine, ExitDuringASwitchEndsAfterTheWholeSwitch) {
    ChooseTurboRole();
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_EQ(RunVantor("/turbo on /nowait").code, 0);
    const CommandRun exit = RunVantor("/exit");
    EXPECT_EQ(exit.code, 0) << exit.err;
    EXPECT_EQ(exit.out, "Vantor is ending.\r\nVantor has ended.\r\n");
    DWORD code = 1;
    EXPECT_TRUE(vantor.WaitForExit(0, &code)) << "ended when the command said so";
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 2, 3}));
}

// The pipe as the running copy made it: its access list, and requests that are not requests.
TEST_F(CommandLine, PipeAllowsOnlyTheUserAndSystemAndRefusesBadRequests) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::string name = CommandPipeName();
    EXPECT_EQ(name.rfind("\\\\.\\pipe\\Vantor.Commands.", 0), 0u) << name;
    {
        // The copy makes its pipe on its own thread, soon after its window.
        HANDLE pipe = INVALID_HANDLE_VALUE;
        Eventually([&] {
            pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            return pipe != INVALID_HANDLE_VALUE;
        });
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_EQ(GetSecurityInfo(pipe, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor),
                  DWORD(ERROR_SUCCESS));
        ASSERT_NE(dacl, nullptr);
        std::vector<std::pair<BYTE, std::string>> aces;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            ACE_HEADER* header = nullptr;
            ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&header)));
            const PSID sid = &reinterpret_cast<ACCESS_ALLOWED_ACE*>(header)->SidStart;
            char* text = nullptr;
            ConvertSidToStringSidA(sid, &text);
            aces.push_back({header->AceType, text ? text : ""});
            LocalFree(text);
        }
        LocalFree(descriptor);
        const std::vector<std::pair<BYTE, std::string>> expected = {
            {ACCESS_DENIED_ACE_TYPE, "S-1-5-2"}, {ACCESS_ALLOWED_ACE_TYPE, CurrentUserSidText()}, {ACCESS_ALLOWED_ACE_TYPE, "S-1-5-18"}};
        EXPECT_EQ(aces, expected) << "the network refused; the user and SYSTEM, nobody else";
        EXPECT_TRUE(OwnedByCurrentUser(pipe));
        CloseHandle(pipe);
    }
    machine.ClearJournal();
    const std::string bad[] = {"command=reboot\n", "command=turbo\ntarget=on\n" + std::string(300, 'x') + "\n", "\x01\x02"};
    for (const std::string& request : bad) {
        char answer[8192] = {};
        DWORD read = 0;
        ASSERT_TRUE(Eventually([&] {
            return CallNamedPipeA(name.c_str(), const_cast<char*>(request.data()), DWORD(request.size()), answer, sizeof answer,
                                  &read, 5000) != FALSE;
        }));
        EXPECT_EQ(std::string(answer, read), "result=badrequest\npid=" + std::to_string(vantor.ProcessId()) +
                                                  "\nmessage=The request was not understood; nothing was changed.\n");
    }
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_TRUE(Has(RunVantor("/status").out, "Turbo: off")) << "the copy still answers";
}

}  // namespace

namespace {

// The client's check of whom it talks to: a pipe of the name that someone else made first (here
// one whose owner is SYSTEM, as another account's would be) is not the running copy's. (A pipe
// made with the default security may belong to the Administrators: the copy names its owner.)
TEST(CommandPipeOwner, OnlyAPipeOfTheCurrentUserCounts) {
    const std::string name = "\\\\.\\pipe\\vantor-owner-test-" + std::to_string(GetCurrentProcessId());
    const struct {
        std::string owner;
        bool ours;
    } cases[] = {{CurrentUserSidText(), true}, {"SY", false}, {"BA", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const std::string sddl = "O:" + c.owner + "D:(A;;GA;;;WD)";
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
        const HANDLE server = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 512, 512, 0, &attributes);
        LocalFree(descriptor);
        ASSERT_NE(server, INVALID_HANDLE_VALUE) << GetLastError();
        const HANDLE client = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(client, INVALID_HANDLE_VALUE) << GetLastError();
        EXPECT_EQ(OwnedByCurrentUser(client), c.ours);
        CloseHandle(client);
        CloseHandle(server);
    }
}

}  // namespace
