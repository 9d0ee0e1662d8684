/*
 * Starts Vantor.exe and helper programs from the test executable's folder, with that folder as
 * their working directory, and watches them from outside by process id and window class. The
 * constructor starts the process and then polls for its main window. RoundTrip and
 * PostCloseCommand both address that window, so they do nothing useful until it has been found.
 * The destructor asks a running program to close, waits up to 5 s, and then terminates it. RunTool
 * is the one-shot form for helper programs: start, wait, and take the exit code.
 */
#include "support/VantorProcess.h"

#include <vector>

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

// Enumeration stops at the first top-level window whose owning process and class both match; later
// matches are never seen.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof(className));
    if (pid == search->processId && lstrcmpA(className, search->className) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindProcessWindow(DWORD processId, const char* className) {
    WindowSearch search = {processId, className, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION& info) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessA may write into its command line, so it gets a writable, zero-terminated copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, TestExeFolder().c_str(), &startup,
                          &info) != FALSE;
}

}  // namespace

std::string TestExeFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The trailing backslash is kept so callers can append file names directly: "C:\t\a.exe" gives
    // "C:\t\". Without any backslash, npos + 1 is 0 and the result is empty.
    return folder.substr(0, folder.rfind('\\') + 1);
}

VantorProcess::VantorProcess(const std::string& folder, Wait wait) {
    if (!StartProcess("\"" + folder + "Vantor.exe\"", m_info) || wait == Wait::No) return;
    WaitForMainWindow(10000);
}

bool VantorProcess::WaitForMainWindow(DWORD milliseconds) {
    // Each pass adds 50 ms, so 10000 ms allows 200 polls. Polling stops early once the process has
    // ended. A "Vantor" window owned by another process is skipped.
    for (DWORD waited = 0; waited < milliseconds && m_mainWindow == nullptr && Running(); waited += 50) {
        HWND hwnd = FindWindowA("TMainForm", "Vantor");
        DWORD pid = 0;
        if (hwnd != nullptr) GetWindowThreadProcessId(hwnd, &pid);
        if (pid == m_info.dwProcessId) m_mainWindow = hwnd;
        else Sleep(50);
    }
    return m_mainWindow != nullptr;
}

VantorProcess::~VantorProcess() {
    // A failed start leaves no handles to close.
    if (m_info.hProcess == nullptr) return;
    if (Running()) {
        PostCloseCommand();
        if (!WaitForExit(5000)) TerminateProcess(m_info.hProcess, 1);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

HWND VantorProcess::ApplicationWindow() const { return FindProcessWindow(m_info.dwProcessId, "TApplication"); }

HWND VantorProcess::WaitForMessageBox() const {
    // 200 tries at 50 ms give the 10 s bound.
    for (int i = 0; i < 200; ++i) {
        // The dialog exists before its text is set: it counts once it is shown.
        HWND box = FindProcessWindow(m_info.dwProcessId, "#32770");
        if (box != nullptr && IsWindowVisible(box)) return box;
        Sleep(50);
    }
    return nullptr;
}

std::string VantorProcess::MessageBoxText(HWND box) {
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));  // the message's static control
    return text;
}

bool VantorProcess::WaitForExit(DWORD milliseconds, DWORD* exitCode) const {
    // Both a time-out and a failed wait return false. The exit code is read only once the process
    // has ended.
    if (WaitForSingleObject(m_info.hProcess, milliseconds) != WAIT_OBJECT_0) return false;
    if (exitCode != nullptr) GetExitCodeProcess(m_info.hProcess, exitCode);
    return true;
}

bool VantorProcess::RoundTrip() const {
    DWORD_PTR result = 0;
    // With SMTO_BLOCK this returns only after the program's thread has handled WM_NULL, and
    // therefore everything posted before it. It returns 0 on a 5 s time-out or a null main window.
    return SendMessageTimeoutA(m_mainWindow, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result) != 0;
}

// The message is posted, so this returns before the program acts; use WaitForExit to see the
// program end.
void VantorProcess::PostCloseCommand() const { PostMessageA(m_mainWindow, WM_USER, 0x55, 0); }

void VantorProcess::Kill() const {
    TerminateProcess(m_info.hProcess, 1);
    WaitForSingleObject(m_info.hProcess, 10000);
}

int RunTool(const std::string& commandLine, DWORD timeoutMs) {
    PROCESS_INFORMATION info = {};
    if (!StartProcess(commandLine, info)) return -1;
    DWORD code = static_cast<DWORD>(-1);
    // On a time-out the tool is terminated and the result stays -1, just as for a failed start.
    if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    else TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}
