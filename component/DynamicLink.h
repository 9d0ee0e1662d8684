#pragma once
// Functions looked up at run time by name: anything newer than Windows XP, and the outside DLLs
// that may be missing.
#include <windows.h>

template <typename Fn>
Fn ProcAddress(HMODULE module, const char* name) {
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// In a DLL the process has already loaded, such as user32.dll.
template <typename Fn>
Fn ProcAddress(const char* loadedModule, const char* name) {
    return ProcAddress<Fn>(GetModuleHandleA(loadedModule), name);
}
