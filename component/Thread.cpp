#include "component/Thread.h"

#include "component/Application.h"
#include "component/Errors.h"

#include <process.h>

TThread::TThread(bool createSuspended) {
    unsigned id = 0;
    handle_.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id)));
    if (!handle_) throw EComponentError("Cannot create thread");
    threadId_ = id;
    if (!createSuspended) Resume();
}

TThread::~TThread() {
    if (GetCurrentThreadId() == threadId_) return;  // freeing itself at its end
    // A thread that never ran ends without calling Execute on a dying object; a running one is waited for.
    if (!started_) {
        abandoned_ = true;
        ResumeThread(handle_.get());
    }
    terminated_ = true;
    WaitForSingleObject(handle_.get(), INFINITE);
}

void TThread::Resume() {
    started_ = true;
    ResumeThread(handle_.get());
}

DWORD TThread::WaitFor() {
    HANDLE thread = handle_.get();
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
    if (self->abandoned_) return 0;
    try {
        self->Execute();
    } catch (const std::exception& e) {
        self->Synchronize([&e] { ReportUnhandledException(e); });
    }
    if (self->OnTerminate) self->Synchronize(self->OnTerminate);
    if (self->FreeOnTerminate) delete self;
    return 0;
}
