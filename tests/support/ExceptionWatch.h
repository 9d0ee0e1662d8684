#pragma once
// The real tray program started under a debugger of the test's own, which sees every exception
// the program raises before any handler of its own does (what Wine's +seh channel logs): a fault
// the system's loops swallow, so that the exit code still says 0, is counted here.
#include <windows.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ExceptionWatch {
public:
    // Starts `program` (a full path, quoted when needed) in `folder` and watches it until it ends.
    ExceptionWatch(const std::string& program, const std::string& folder) : m_thread([this, program, folder] { Debug(program, folder); }) {
        std::unique_lock<std::mutex> lock(m_lock);
        m_startedCondition.wait(lock, [this] { return m_startDone; });
    }
    ~ExceptionWatch() {
        if (Running()) {
            PostCloseCommand();
            if (!WaitForExit(10000)) TerminateProcess(m_process, 1);
        }
        m_thread.join();
        if (m_process != nullptr) CloseHandle(m_process);
    }
    ExceptionWatch(const ExceptionWatch&) = delete;
    ExceptionWatch& operator=(const ExceptionWatch&) = delete;

    DWORD ProcessId() const { return m_processId; }
    bool Running() const { return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
    // The program's main window ("TMainForm"/"Vantor") once it is made; null after `ms`.
    HWND WaitForMainWindow(DWORD ms) const {
        for (DWORD waited = 0;; waited += 50) {
            HWND window = nullptr;
            while ((window = FindWindowExA(nullptr, window, "TMainForm", "Vantor")) != nullptr) {
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid == m_processId) return window;
            }
            if (waited >= ms || !Running()) return nullptr;
            Sleep(50);
        }
    }
    void PostCloseCommand() const { PostMessageA(WaitForMainWindow(0), WM_USER, 0x55, 0); }
    // The process ended within `ms` and the debugger saw its end.
    bool WaitForExit(DWORD ms) const { return m_process != nullptr && WaitForSingleObject(m_process, ms) == WAIT_OBJECT_0; }
    DWORD ExitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(m_process, &code);
        return code;
    }
    // Every exception the program raised, first chance, as "code at address".
    std::vector<std::string> Exceptions() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_exceptions;
    }

private:
    // Raised by design: the loader's break-in for the debugger, debugger output, thread names.
    static bool Expected(DWORD code) {
        return code == EXCEPTION_BREAKPOINT || code == 0x4000001F /* WOW64 break-in */ || code == 0x40010006 /* print */ ||
               code == 0x4001000A /* wide print */ || code == 0x406D1388 /* thread name */;
    }

    // Debug events go only to the thread that started the process.
    void Debug(const std::string& program, const std::string& folder) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        std::vector<char> line(program.begin(), program.end());
        line.push_back('\0');
        const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                                            folder.c_str(), &startup, &info) != FALSE;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (started) {
                m_process = info.hProcess;
                m_processId = info.dwProcessId;
                CloseHandle(info.hThread);
            }
            m_startDone = true;
        }
        m_startedCondition.notify_all();
        if (started) Loop();
    }

    void Loop() {
        for (;;) {
            DEBUG_EVENT event = {};
            if (!WaitForDebugEvent(&event, INFINITE)) return;
            DWORD status = DBG_CONTINUE;
            switch (event.dwDebugEventCode) {
            case EXCEPTION_DEBUG_EVENT: {
                const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
                if (event.u.Exception.dwFirstChance != 0 && !Expected(record.ExceptionCode)) Record(record);
                if (!Expected(record.ExceptionCode)) status = DBG_EXCEPTION_NOT_HANDLED;
                break;
            }
            case CREATE_PROCESS_DEBUG_EVENT: CloseHandle(event.u.CreateProcessInfo.hFile); break;
            case LOAD_DLL_DEBUG_EVENT: CloseHandle(event.u.LoadDll.hFile); break;
            default: break;
            }
            ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
            if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) return;
        }
    }

    void Record(const EXCEPTION_RECORD& record) {
        char text[64];
        std::snprintf(text, sizeof text, "%08lX at %p", static_cast<unsigned long>(record.ExceptionCode), record.ExceptionAddress);
        std::lock_guard<std::mutex> lock(m_lock);
        m_exceptions.push_back(text);
    }

    std::mutex m_lock;
    std::condition_variable m_startedCondition;
    bool m_startDone = false;
    HANDLE m_process = nullptr;
    DWORD m_processId = 0;
    std::vector<std::string> m_exceptions;
    std::thread m_thread;  // last: it starts once everything above is made
};
