#pragma once
// The power-scheme functions of Windows Vista and later in the system's Powrprof.dll, looked up
// by name, and the schemes, settings and power-button actions the program reads and writes.
#include <windows.h>

inline constexpr GUID ALL_POWERSCHEMES_GUID = {0x68A1E95E, 0x13EA, 0x41E1, {0x80, 0x11, 0x0C, 0x49, 0x6C, 0xA4, 0x90, 0xB0}};
inline constexpr GUID GUID_SYSTEM_BUTTON_SUBGROUP = {0x4F971E89, 0xEEBD, 0x4455, {0xA8, 0xDE, 0x9E, 0x59, 0x04, 0x0E, 0x73, 0x47}};
inline constexpr GUID GUID_POWERBUTTON_ACTION = {0x7648EFA3, 0xDD9C, 0x4E3E, {0xB5, 0x66, 0x50, 0xF9, 0x29, 0x38, 0x62, 0x80}};
inline constexpr GUID GUID_MAX_POWER_SAVINGS = {0xA1841308, 0x3541, 0x4FAB, {0xBC, 0x81, 0xF7, 0x15, 0x56, 0xF2, 0x0B, 0x4A}};
inline constexpr GUID GUID_MIN_POWER_SAVINGS = {0x8C5E7FDA, 0xE8BF, 0x4A96, {0x9A, 0x85, 0xA6, 0xE2, 0x3A, 0x8C, 0x63, 0x5C}};
inline constexpr GUID GUID_TYPICAL_POWER_SAVINGS = {0x381B4222, 0xF694, 0x41F0, {0x96, 0x85, 0xFF, 0x5B, 0xB2, 0x60, 0xDF, 0x2E}};

// Power button actions of the power schemes.
inline constexpr DWORD kSchemeDoNothing = 0;
inline constexpr DWORD kSchemeShutDown = 3;

extern "C" {
using PowerGetActiveSchemeFn = DWORD(WINAPI*)(HKEY root, GUID** active);
using PowerSetActiveSchemeFn = DWORD(WINAPI*)(HKEY root, const GUID* scheme);
using PowerReadACValueIndexFn = DWORD(WINAPI*)(HKEY root, const GUID* scheme, const GUID* subGroup, const GUID* setting,
                                               DWORD* value);
using PowerWriteACValueIndexFn = DWORD(WINAPI*)(HKEY root, const GUID* scheme, const GUID* subGroup,
                                                const GUID* setting, DWORD value);
}
