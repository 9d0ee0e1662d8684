#pragma once
// The tray program's notice to the system-control service: one request at a time, sent by a
// worker thread that the caller waits for at most 10 s, so a hung service never holds a switch.
// When the wait runs out the worker is told to give up: it closes its pipe and ends, so the next
// notice goes out again.
#include <windows.h>

#include <cstdint>
#include <memory>

#include "component/Thread.h"
#include "oc/SysCtrlPipe.h"

class SysCtrlPipeClient {
public:
    static constexpr DWORD kWaitMs = kSysCtrlTimeoutMs;

    // Only the process-wide client exists: a worker that outlives its caller's wait still writes
    // into this client's fields, which must stay valid.
    static SysCtrlPipeClient& Instance();
    SysCtrlPipeClient(const SysCtrlPipeClient&) = delete;
    SysCtrlPipeClient& operator=(const SysCtrlPipeClient&) = delete;

    bool Notify(uint32_t argument1, uint32_t argument2, uint32_t argument3);
    // False when a request is still under way, the worker cannot start, the wait fails or times
    // out, or the reply's first word is not 1.
    bool CallSysCtrlService(const void* request, uint32_t size);

private:
    friend class SysCtrlPipeClientThread;
    SysCtrlPipeClient();
    bool StartAndWait(const void* request, uint32_t size);

    volatile bool m_result = false;
    std::unique_ptr<uint8_t[]> m_reply;
    uint32_t m_bytesRead = 0;
    // The last request's worker, joined when the next request starts.
    std::unique_ptr<TThread> m_worker;
};
