#pragma once
// The exchange with the board maker's system-control service, shared by both deliverables.
#include <windows.h>

#include <cstdint>

#include "oc/SysCtrlRequest.h"

// A hung service never holds a caller longer than this: the wait for a free pipe instance, the
// request and the reply together.
inline constexpr DWORD kSysCtrlTimeoutMs = 10000;

// One exchange with the service within kSysCtrlTimeoutMs or, when a `cancel` event is given, until
// it is signalled: its owner keeps the time then, so that two equal limits never race. A failure
// is logged with the system's error code. `bytesRead` may be set even on
// failure (a long reply).
bool ExchangeWithSysCtrlService(const void* request, uint32_t size, uint8_t* reply, uint32_t replySize,
                                uint32_t& bytesRead, HANDLE cancel = nullptr);

// The exchange on the calling thread (the library's way): request {0x80000000, 0, 0, 0};
// whether the exchange succeeded. Failures are logged.
bool NotifySysCtrlServiceDirect();
