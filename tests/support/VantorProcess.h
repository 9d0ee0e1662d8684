#pragma once
// The real tray program, started beside the test program as a user would start it, and
// observed from outside: its windows, its exit code.
#include <windows.h>

#include <string>

std::string TestExeFolder();

class VantorProcess {
public:
    enum class Wait { ForMainWindow, No };
    // Starts the program (from the test folder unless another is given) and waits for its main window (up to 10 s).
    explicit VantorProcess(const std::string& folder = TestExeFolder(), Wait wait = Wait::ForMainWindow);
    ~VantorProcess();
    VantorProcess(const VantorProcess&) = delete;
    VantorProcess& operator=(const VantorProcess&) = delete;

    bool Started() const { return m_mainWindow != nullptr; }
    // Waits (further) for the main window of the started process; false when it does not come.
    bool WaitForMainWindow(DWORD milliseconds);
    HWND MainWindow() const { return m_mainWindow; }
    HWND ApplicationWindow() const;
    // A message box the program shows (up to 10 s); null when none appears.
    HWND WaitForMessageBox() const;
    static std::string MessageBoxText(HWND box);
    DWORD ProcessId() const { return m_info.dwProcessId; }
    // Waits for the process to end; false on time-out.
    bool WaitForExit(DWORD milliseconds, DWORD* exitCode = nullptr) const;
    bool Running() const { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT; }
    // A round trip through the program's message queue: everything posted before is handled.
    bool RoundTrip() const;
    void PostCloseCommand() const;
    // Ends the process at once, as a crash or the task manager would; waits until it is gone.
    void Kill() const;

private:
    PROCESS_INFORMATION m_info = {};
    HWND m_mainWindow = nullptr;
};

// Runs a program from the test folder with arguments and returns its exit code (-1 when it cannot start).
int RunTool(const std::string& commandLine, DWORD timeoutMs = 10000);
