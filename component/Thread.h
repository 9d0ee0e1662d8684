#pragma once
// A worker thread: created suspended, started by Resume, joined by its owner (never freeing
// itself). OnTerminate runs on the GUI thread; Synchronize runs a call there and waits for it.
#include "component/Handles.h"

#include <functional>
#include <memory>
#include <vector>

class TThread {
public:
    explicit TThread(bool createSuspended = true);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    void Terminate() { m_terminated = true; }
    // Waits for the end of Execute; on the GUI thread it keeps serving Synchronize calls.
    DWORD WaitFor();
    HANDLE Handle() const { return m_handle.get(); }

    std::function<void()> OnTerminate;

protected:
    virtual void Execute() = 0;
    bool Terminated() const { return m_terminated; }
    void Synchronize(const std::function<void()>& call);

private:
    static unsigned __stdcall ThreadProc(void* self);

    UniqueHandle m_handle;
    volatile bool m_terminated = false;
    volatile bool m_started = false;
    volatile bool m_abandoned = false;
};

// The owner of a form's worker threads, on the GUI thread: it keeps each thread until it has
// ended and been joined, so whoever ends the program can wait for all of them before the forms
// their hand-offs draw on are gone.
class TOwnedThreads {
public:
    TOwnedThreads() = default;
    ~TOwnedThreads() { Stop(); }
    TOwnedThreads(const TOwnedThreads&) = delete;
    TOwnedThreads& operator=(const TOwnedThreads&) = delete;

    // Starts the thread and keeps it; threads that have ended meanwhile are joined and freed.
    // While Stop runs, a new thread is asked to stop before it starts.
    void Start(std::unique_ptr<TThread> thread);
    // Waits for every thread, the ones started meanwhile too, serving their hand-offs.
    void Finish();
    // Asks every thread to stop at its next step, then finishes them.
    void Stop();
    // Threads started and not yet joined.
    size_t Count() const { return m_threads.size(); }

private:
    void JoinEnded();

    std::vector<std::unique_ptr<TThread>> m_threads;
    bool m_stopping = false;
};
