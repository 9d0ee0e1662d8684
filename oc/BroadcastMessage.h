#pragma once
// "WM_VELD_BROADCAST_MESSAGE" as both deliverables register and post it (its format: Broadcast.h).
#include <windows.h>

#include <cstdint>

// The broadcast's message number in this session; 0 when the name cannot be registered.
UINT RegisterBroadcastMessage();

// Tells every top-level window that the overclocking settings changed; `changedBy` is the
// argument: OcChangedBySelf from the tray program's engine, 0 from another program.
void PostOcSettingsChanged(UINT message, intptr_t changedBy);
