#pragma once
// The notice to the board maker's system-control service after the overclocking settings changed:
// a 16-byte request to its pipe; a reply whose first word is 1 means success.
#include <cstdint>

inline constexpr const char* kSysCtrlPipeName = "VELD SYSTEM CONTROL PIPE";
inline constexpr uint32_t kSysCtrlCommand = 0x80000000;
inline constexpr uint32_t kSysCtrlReplySize = 4096;
// Argument 1 of the request.
inline constexpr uint32_t kSysCtrlTurboOrChanged = 0;
inline constexpr uint32_t kSysCtrlBackToNormal = 1;

struct SysCtrlRequest {
    uint32_t command;
    uint32_t argument1;
    uint32_t argument2;
    uint32_t argument3;
};
static_assert(sizeof(SysCtrlRequest) == 16, "the service reads exactly 16 bytes");
