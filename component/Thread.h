#pragma once
// A worker thread: created suspended, started by Resume, optionally freeing itself when Execute
// ends. OnTerminate runs on the GUI thread; Synchronize runs a call there and waits for it.
#include "component/Handles.h"

#include <functional>

class TThread {
public:
    explicit TThread(bool createSuspended = true);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    void Terminate() { terminated_ = true; }
    // Waits for the end of Execute; on the GUI thread it keeps serving Synchronize calls.
    // Not for threads that free themselves: their object may be gone.
    DWORD WaitFor();
    HANDLE Handle() const { return handle_.get(); }
    DWORD ThreadID() const { return threadId_; }

    bool FreeOnTerminate = false;
    std::function<void()> OnTerminate;

protected:
    virtual void Execute() = 0;
    bool Terminated() const { return terminated_; }
    void Synchronize(const std::function<void()>& call);

private:
    static unsigned __stdcall ThreadProc(void* self);

    UniqueHandle handle_;
    DWORD threadId_ = 0;
    volatile bool terminated_ = false;
    volatile bool started_ = false;
    volatile bool abandoned_ = false;
};
