#pragma once
// The exchange with the board maker's system-control service, shared by both deliverables.
#include <cstdint>

#include "oc/SysCtrlRequest.h"

// One exchange with the service, waiting without limit for a free pipe instance; a failure is
// logged with the system's error code. `bytesRead` may be set even on failure (a long reply).
bool ExchangeWithSysCtrlService(const void* request, uint32_t size, uint8_t* reply, uint32_t replySize,
                                uint32_t& bytesRead);

// The exchange on the calling thread, without a time limit (the library's way): request
// {0x80000000, 0, 0, 0}; whether the exchange succeeded. Failures are logged.
bool NotifySysCtrlServiceDirect();
