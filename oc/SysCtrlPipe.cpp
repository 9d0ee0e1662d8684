/*
 * Sends one request to the service's named pipe on the local machine through BasicNamedPipe and
 * reports whether the exchange completed.
 */
#include "oc/SysCtrlPipe.h"

#include <memory>

#include "kiln/System/Source/BasicNamedPipe.h"

bool ExchangeWithSysCtrlService(const void* request, uint32_t size, uint8_t* reply, uint32_t replySize,
                                uint32_t& bytesRead, HANDLE cancel) {
    DWORD got = 0;
    const bool done = kiln::BasicNamedPipe<char>::Call(".", kSysCtrlPipeName, request, size, reply, replySize, &got,
                                                       cancel != nullptr ? INFINITE : kSysCtrlTimeoutMs, cancel);
    bytesRead = got;
    if (!done) kiln::DebugLog("[BasicNamedPipe<char_t>::Call] failed, GetLastError returned %d", int(GetLastError()));
    return done;
}

bool NotifySysCtrlServiceDirect() {
    const SysCtrlRequest request = {kSysCtrlCommand, kSysCtrlTurboOrChanged, 0, 0};
    // The reply lands in a 4096-byte heap buffer that is dropped unread: only the exchange's
    // success is returned.
    const auto reply = std::make_unique<uint8_t[]>(kSysCtrlReplySize);
    uint32_t bytesRead = 0;
    return ExchangeWithSysCtrlService(&request, sizeof request, reply.get(), kSysCtrlReplySize, bytesRead);
}
