/*
 * Registers the broadcast message by name and creates a 1x1 popup of its own class. It stores
 * `this` in GWLP_USERDATA so the static Proc can append matching messages. Broadcasts are
 * collected only while Received or Clear pump the thread's queue.
 */
#pragma once
// A hidden top-level window of the test thread that keeps every "WM_VELD_BROADCAST_MESSAGE" it
// receives, as the other programs of the machine would.
#include <windows.h>

#include <utility>
#include <vector>

class BroadcastRecorder {
public:
    BroadcastRecorder() : m_id(RegisterWindowMessageA("WM_VELD_BROADCAST_MESSAGE")) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestBroadcastRecorder";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, this);
        // Set after creation, so messages sent during CreateWindowExA find no pointer and go only
        // to DefWindowProcA.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~BroadcastRecorder() { DestroyWindow(m_window); }
    BroadcastRecorder(const BroadcastRecorder&) = delete;
    BroadcastRecorder& operator=(const BroadcastRecorder&) = delete;

    // (wParam, lParam) of every broadcast that arrived within `ms`.
    std::vector<std::pair<WPARAM, LPARAM>> Received(DWORD ms = 300) {
        const DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            Sleep(10);
        } while (GetTickCount() - start < ms);
        return m_received;
    }
    void Clear() {
        // Pumps for 50 ms first, so broadcasts still in the queue are dropped as well.
        Received(50);
        m_received.clear();
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<BroadcastRecorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == self->m_id) self->m_received.emplace_back(wParam, lParam);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    UINT m_id;
    HWND m_window = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> m_received;
};
