#pragma once
// The system-wide broadcast "WM_VELD_BROADCAST_MESSAGE": wParam bits 0-7 carry the signature,
// bits 8-15 the event code, lParam the argument. Both deliverables post it; the tray program reads it.
#include <cstdint>

inline constexpr const char* BroadcastMessageName = "WM_VELD_BROADCAST_MESSAGE";
inline constexpr uint32_t BroadcastSignature = 0x55;
inline constexpr uint32_t BroadcastButtonEvent = 34;
inline constexpr uint32_t BroadcastOcChanged = 35;
inline constexpr intptr_t OcChangedBySelf = 3;

constexpr uintptr_t MakeBroadcastWParam(uint32_t eventCode) { return (eventCode << 8) | BroadcastSignature; }

constexpr bool HasBroadcastSignature(uintptr_t wParam) { return (wParam & 0xFF) == BroadcastSignature; }

enum class BroadcastEvent { None, ButtonPressed, OcSettingsChanged };

// What a broadcast with a valid signature asks of the tray program.
constexpr BroadcastEvent DecodeBroadcast(uintptr_t wParam, intptr_t lParam) {
    const uint32_t code = static_cast<uint32_t>((wParam & 0xFF00) >> 8);
    if (code == BroadcastButtonEvent && lParam == 0) return BroadcastEvent::ButtonPressed;
    if (code == BroadcastOcChanged && lParam != OcChangedBySelf) return BroadcastEvent::OcSettingsChanged;
    return BroadcastEvent::None;
}
