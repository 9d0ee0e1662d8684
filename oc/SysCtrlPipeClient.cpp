#include "oc/SysCtrlPipeClient.h"

#include <cstring>
#include <vector>

#include "component/Thread.h"
#include "kiln/System/Source/BasicNamedPipe.h"

namespace {

// 1 while no request is under way. The worker sets it back, not the caller that stops waiting.
volatile LONG g_sysCtrlIdle = 1;

// A cancelled worker only has to finish cancelling its pipe operation.
constexpr DWORD kCancelGraceMs = 2000;

UniqueHandle DuplicateOwnHandle(HANDLE handle) {
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0)) return {};
    return UniqueHandle(copy);
}

}  // namespace

// It works on its own copies of the request and of the cancel event, since the caller may have
// stopped waiting and released them; the client keeps it until the next request.
class SysCtrlPipeClientThread : public TThread {
public:
    SysCtrlPipeClientThread(SysCtrlPipeClient& client, const void* request, uint32_t size, uint8_t* reply,
                            uint32_t replySize, uint32_t* bytesRead, volatile LONG* idle, UniqueHandle cancel)
        : m_client(client),
          m_request(static_cast<const uint8_t*>(request), static_cast<const uint8_t*>(request) + size),
          m_reply(reply),
          m_replySize(replySize),
          m_bytesRead(bytesRead),
          m_idle(idle),
          m_cancel(std::move(cancel)) {}

protected:
    void Execute() override {
        m_client.m_result = ExchangeWithSysCtrlService(m_request.data(), uint32_t(m_request.size()), m_reply,
                                                       m_replySize, *m_bytesRead, m_cancel.get());
        InterlockedExchange(m_idle, 1);
    }

private:
    SysCtrlPipeClient& m_client;
    std::vector<uint8_t> m_request;
    uint8_t* m_reply;
    uint32_t m_replySize;
    uint32_t* m_bytesRead;
    volatile LONG* m_idle;
    UniqueHandle m_cancel;
};

SysCtrlPipeClient& SysCtrlPipeClient::Instance() {
    static SysCtrlPipeClient* const instance = new SysCtrlPipeClient;  // lives until the process ends
    return *instance;
}

SysCtrlPipeClient::SysCtrlPipeClient() : m_reply(std::make_unique<uint8_t[]>(kSysCtrlReplySize)) {}

bool SysCtrlPipeClient::Notify(uint32_t argument1, uint32_t argument2, uint32_t argument3) {
    const SysCtrlRequest request = {kSysCtrlCommand, argument1, argument2, argument3};
    return CallSysCtrlService(&request, sizeof request);
}

bool SysCtrlPipeClient::CallSysCtrlService(const void* request, uint32_t size) {
    if (InterlockedExchange(&g_sysCtrlIdle, 0) != 1) {
        kiln::DebugLog("CallSysCtrlService Failed, the previous request is not completed yet.");
        return false;
    }
    m_result = false;
    m_bytesRead = 0;
    if (!StartAndWait(request, size)) return false;
    // A reply shorter than the word would be judged by what an earlier reply left in the buffer.
    if (m_bytesRead < 4) return false;
    uint32_t first = 0;
    std::memcpy(&first, m_reply.get(), sizeof first);
    return first == 1;
}

// The client is idle again only once the last worker's exchange is over, its last step: that
// worker is joined before the next one starts.
bool SysCtrlPipeClient::StartAndWait(const void* request, uint32_t size) {
    m_worker.reset();
    const UniqueHandle cancel(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    try {
        if (cancel)
            m_worker = std::make_unique<SysCtrlPipeClientThread>(*this, request, size, m_reply.get(), kSysCtrlReplySize,
                                                                 &m_bytesRead, &g_sysCtrlIdle, DuplicateOwnHandle(cancel.get()));
    } catch (const std::exception&) {
        m_worker.reset();
    }
    if (!m_worker) {
        InterlockedExchange(&g_sysCtrlIdle, 1);
        kiln::DebugLog("CallSysCtrlService Failed, Waiting error or Timeout.");
        return false;
    }
    m_worker->Resume();
    if (WaitForSingleObject(m_worker->Handle(), kWaitMs) == WAIT_OBJECT_0) return true;
    SetEvent(cancel.get());
    WaitForSingleObject(m_worker->Handle(), kCancelGraceMs);
    kiln::DebugLog("CallSysCtrlService Failed, Waiting error or Timeout.");
    return false;
}
