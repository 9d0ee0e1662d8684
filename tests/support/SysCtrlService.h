#pragma once
// The system-control service stand-in (vdsysctrl.exe beside the tests), run with given options
// for the life of the object, and the requests it logged.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SysCtrlService {
public:
    // Starts the service and waits until its pipe takes clients.
    explicit SysCtrlService(const std::string& options = "") {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int serial = 0;
        m_log = std::string(temp) + "vdsysctrl-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + ".log";
        DeleteFileA(m_log.c_str());
        std::string command = "vdsysctrl.exe --log \"" + m_log + "\" " + options;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process)) return;
        // However long a loaded machine takes to start it: until the pipe is there, or the
        // service has ended without making it.
        while (!(m_ready = WaitNamedPipeA("\\\\.\\PIPE\\VELD SYSTEM CONTROL PIPE", 1) != FALSE))
            if (WaitForSingleObject(m_process.hProcess, 25) != WAIT_TIMEOUT) return;
    }
    ~SysCtrlService() {
        Stop();
        DeleteFileA(m_log.c_str());
    }
    SysCtrlService(const SysCtrlService&) = delete;
    SysCtrlService& operator=(const SysCtrlService&) = delete;

    bool Ready() const { return m_ready; }
    void Stop() {
        if (!m_process.hProcess) return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, INFINITE);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_process = {};
        // The pipe goes with the process; wait until no instance is left.
        for (int i = 0; i < 100 && WaitNamedPipeA("\\\\.\\PIPE\\VELD SYSTEM CONTROL PIPE", 1); ++i) Sleep(20);
    }
    // One line per request: "request <bytes> <words in hex>".
    std::vector<std::string> Requests() const {
        std::ifstream in(m_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string m_log;
    PROCESS_INFORMATION m_process{};
    bool m_ready = false;
};

inline const std::string kTurboRequest = "request 16 80000000 00000000 00000000 00000000";
inline const std::string kNormalRequest = "request 16 80000000 00000001 00000000 00000000";
