#pragma once
// Reads what this process writes to the debugger output, the way a debug monitor does: through
// the shared "DBWIN_BUFFER" and its two events. One capture per process at a time.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DebugOutputCapture {
public:
    DebugOutputCapture()
        : m_bufferReady(CreateEventA(nullptr, FALSE, TRUE, "DBWIN_BUFFER_READY")),
          m_dataReady(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY")),
          m_mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "DBWIN_BUFFER")),
          m_view(m_mapping ? static_cast<const char*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 4096)) : nullptr),
          m_thread([this] { Listen(); }) {}
    ~DebugOutputCapture() {
        m_stop = true;
        m_thread.join();
        if (m_view) UnmapViewOfFile(m_view);
        for (HANDLE h : {m_mapping, m_bufferReady, m_dataReady})
            if (h) CloseHandle(h);
    }
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    bool Ready() const { return m_view != nullptr && m_bufferReady && m_dataReady; }
    // Every text written so far by this process, as written.
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }
    int Count(const std::string& text) {
        int n = 0;
        for (const std::string& line : Lines()) n += line == text;
        return n;
    }
    // Waits up to `ms` for a text to arrive.
    bool WaitFor(const std::string& text, DWORD ms) {
        for (DWORD waited = 0; waited <= ms; waited += 20) {
            if (Count(text) > 0) return true;
            Sleep(20);
        }
        return false;
    }

private:
    void Listen() {
        while (!m_stop && Ready()) {
            if (WaitForSingleObject(m_dataReady, 50) != WAIT_OBJECT_0) continue;
            DWORD pid = 0;
            std::memcpy(&pid, m_view, sizeof pid);
            if (pid == GetCurrentProcessId()) {
                std::lock_guard<std::mutex> lock(m_lock);
                m_lines.emplace_back(m_view + sizeof pid, strnlen(m_view + sizeof pid, 4096 - sizeof pid));
            }
            SetEvent(m_bufferReady);
        }
    }

    HANDLE m_bufferReady;
    HANDLE m_dataReady;
    HANDLE m_mapping;
    const char* m_view;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::thread m_thread;
};
