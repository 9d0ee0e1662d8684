/*
 * Registers the broadcast name and posts the settings-changed event to all top-level windows.
 */
#include "oc/BroadcastMessage.h"

#include "oc/Broadcast.h"

UINT RegisterBroadcastMessage() { return RegisterWindowMessageA(BroadcastMessageName); }

void PostOcSettingsChanged(UINT message, intptr_t changedBy) {
    PostMessageA(HWND_BROADCAST, message, MakeBroadcastWParam(BroadcastOcChanged), changedBy);
}
