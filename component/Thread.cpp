#include "component/Thread.h"

#include "component/Application.h"
#include "component/Errors.h"

#include <process.h>

TThread::TThread(bool createSuspended) {
    m_handle.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, nullptr)));
    if (!m_handle) throw EComponentError("Cannot create thread");
    if (!createSuspended) Resume();
}

TThread::~TThread() {
    // A thread that never ran ends without calling Execute on a dying object; a running one is waited for.
    if (!m_started) {
        m_abandoned = true;
        ResumeThread(m_handle.get());
    }
    m_terminated = true;
    WaitForSingleObject(m_handle.get(), INFINITE);
}

void TThread::Resume() {
    m_started = true;
    ResumeThread(m_handle.get());
}

DWORD TThread::WaitFor() {
    HANDLE thread = m_handle.get();
    if (Application().IsGuiThread()) {
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // serves sent messages only
        }
    } else {
        WaitForSingleObject(thread, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
}

void TThread::Synchronize(const std::function<void()>& call) { Application().Synchronize(call); }

unsigned __stdcall TThread::ThreadProc(void* param) {
    auto* self = static_cast<TThread*>(param);
    if (self->m_abandoned) return 0;
    try {
        self->Execute();
    } catch (const std::exception& e) {
        self->Synchronize([&e] { ReportUnhandledException(e); });
    }
    if (self->OnTerminate) self->Synchronize(self->OnTerminate);
    return 0;
}

void TOwnedThreads::Start(std::unique_ptr<TThread> thread) {
    JoinEnded();
    if (m_stopping) thread->Terminate();
    thread->Resume();
    m_threads.push_back(std::move(thread));
}

void TOwnedThreads::JoinEnded() {
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (WaitForSingleObject((*it)->Handle(), 0) == WAIT_OBJECT_0)
            it = m_threads.erase(it);
        else
            ++it;
    }
}

// A thread's hand-off may start another thread (an unrolled dialog loads its settings): the
// newest is taken first, and the loop runs until none is left.
void TOwnedThreads::Finish() {
    while (!m_threads.empty()) {
        const std::unique_ptr<TThread> thread = std::move(m_threads.back());
        m_threads.pop_back();
        if (m_stopping) thread->Terminate();
        thread->WaitFor();
    }
}

void TOwnedThreads::Stop() {
    m_stopping = true;
    for (const auto& thread : m_threads) thread->Terminate();
    Finish();
    m_stopping = false;
}
