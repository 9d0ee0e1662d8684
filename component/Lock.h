#pragma once
// A lock for the little state that two threads share, such as a window that both the GUI thread
// and the animation thread push to. Win32's critical section, as the release runs on XP.
#include <windows.h>

class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    // Held for the life of the object.
    class Held {
    public:
        explicit Held(CriticalSection& lock) : m_lock(lock) { EnterCriticalSection(&m_lock.m_section); }
        ~Held() { LeaveCriticalSection(&m_lock.m_section); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        CriticalSection& m_lock;
    };

private:
    CRITICAL_SECTION m_section;
};
