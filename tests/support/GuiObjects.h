#pragma once
// How many GDI and USER objects this process holds. Windows counts both (GetGuiResources);
// Wine's GetGuiResources is a stub that returns 0, so there the GDI objects are counted in the
// process's own handle table (a handle with a zero upper word names the live object at that
// index) and the windows, the USER objects controls make, by enumeration.
#include <windows.h>

namespace guiobjects {

inline DWORD GdiObjects() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0) return counted;
    DWORD live = 0;
    for (ULONG_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
    return live;
}

inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<DWORD*>(count);
    return TRUE;
}

// A top-level window of this process and all windows under it.
inline BOOL CALLBACK CountOwnTree(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<DWORD*>(count);
    EnumChildWindows(window, CountWindow, count);
    return TRUE;
}

// Under Wine the windows, which are the USER objects controls make.
inline DWORD UserObjects() {
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    if (counted != 0) return counted;
    DWORD windows = 0;
    EnumWindows(CountOwnTree, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace guiobjects
