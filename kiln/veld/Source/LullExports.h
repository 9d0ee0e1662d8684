/*
 * Function-pointer types for the DLL's exports, one for each export name that LullLibDll looks up
 * at run time. Every argument is a plain 32-bit word or a pointer to one, and a byte result of 0
 * means the call failed. All use LULL_API, which must match the DLL's calling convention;
 * otherwise the stack is left unbalanced after each call.
 */
#pragma once
// The exports of the board maker's power-management DLL "Lull.dll", looked up by name.
// Boolean results are bytes, true when the call succeeded.
#include <windows.h>

#include <cstdint>

// Always __stdcall, with no _WIN32 guard as the ACPI header has, because this header includes
// windows.h and builds only on Windows.
#define LULL_API __stdcall

extern "C" {
using LullInitFn = void(LULL_API*)();
using LullEnableFn = BYTE(LULL_API*)();
using LullDisableFn = BYTE(LULL_API*)();
using LullCheckRebootFn = BYTE(LULL_API*)();
using LullIsSupportFn = BYTE(LULL_API*)(uint32_t* supported);
using TempoIsSupportFn = BYTE(LULL_API*)(uint32_t* supported);
using HushIsSupportFn = BYTE(LULL_API*)(uint32_t* supported);
using GetLevelFn = BYTE(LULL_API*)(uint32_t* level);
using SetLevelFn = BYTE(LULL_API*)(uint32_t level);
using GetPowerButtonSettingFn = BYTE(LULL_API*)(uint32_t* action, uint32_t* eventCode);
using SetPowerButtonSettingFn = BYTE(LULL_API*)(uint32_t action, uint32_t eventCode);
using LullWakeFn = BYTE(LULL_API*)();
using LullSleepFn = BYTE(LULL_API*)();
using LullSoundFn = BYTE(LULL_API*)(uint32_t on);
using LullScreenFn = BYTE(LULL_API*)(uint32_t on);
using IsLullFn = BYTE(LULL_API*)();
using IsThermostatSupportedFn = BYTE(LULL_API*)();
using LullGetItemFn = BYTE(LULL_API*)(uint32_t id, uint32_t* value);
using LullSetItemFn = BYTE(LULL_API*)(uint32_t id, uint32_t value);
using IsItemSupportedFn = BYTE(LULL_API*)(uint32_t id);
using IsBreezeThreeSupportedFn = BYTE(LULL_API*)();
}
