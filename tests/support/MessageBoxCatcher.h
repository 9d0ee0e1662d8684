/*
 * A watching thread sweeps the top-level windows about every 10 ms and acts on visible windows of
 * this process with the dialog class "#32770". For each one it records the caption and the text of
 * control 0xFFFF, then presses OK. Seen hands out a copy of the records under the lock the watcher
 * also takes. The destructor stops the sweep and joins the thread.
 */
#pragma once
// Answers the message boxes that the calling thread shows and keeps "caption: text" of each.
// Its watching thread needs the posix thread model: the x86-64 test programs only.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MessageBoxCatcher {
public:
    // The thread starts in the initializer list, so m_thread must stay the last member declared,
    // after the flag, lock and list that Watch uses.
    MessageBoxCatcher() : m_thread([this] { Watch(); }) {}
    ~MessageBoxCatcher() {
        m_stop = true;
        m_thread.join();
    }
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    std::vector<std::string> Seen() {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen;
    }

private:
    void Watch() {
        while (!m_stop) {
            EnumWindows(&MessageBoxCatcher::Visit, reinterpret_cast<LPARAM>(this));
            Sleep(10);
        }
    }
    static BOOL CALLBACK Visit(HWND window, LPARAM self) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        char cls[16] = {};
        GetClassNameA(window, cls, sizeof cls);
        if (pid != GetCurrentProcessId() || std::string(cls) != "#32770" || !IsWindowVisible(window)) return TRUE;
        auto* catcher = reinterpret_cast<MessageBoxCatcher*>(self);
        char caption[256] = {}, text[512] = {};
        GetWindowTextA(window, caption, sizeof caption);
        // Caption and text are cut to the buffers, at most 255 and 511 characters.
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        {
            std::lock_guard<std::mutex> lock(catcher->m_lock);
            catcher->m_seen.push_back(std::string(caption) + ": " + text);
        }
        // SendMessage waits until the dialog's thread has handled the click, so the sweep pauses
        // here until then.
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::string> m_seen;
    std::thread m_thread;
};
