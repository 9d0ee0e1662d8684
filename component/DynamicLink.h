#pragma once
// Functions looked up at run time by name: anything newer than Windows XP, and the outside DLLs
// that may be missing.
#include <windows.h>

#include <string>

#include "component/ExeFolder.h"
#include "component/Handles.h"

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

// A DLL by its full path only: a bare name or a relative path would be looked up through the
// search order, which includes the current folder. The DLL's own imports are looked for beside
// it first.
inline UniqueModule LoadLibraryAt(const std::string& fullPath) {
    if (!IsFullPath(fullPath)) return UniqueModule();
    return UniqueModule(LoadLibraryExA(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

// Takes the current folder out of the search order of every later load by name (Windows XP SP1
// and later; looked up, since older systems lack it) and puts it last for SearchPath where the
// system knows that switch.
inline void KeepCurrentFolderOutOfDllSearch() {
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCSTR);
    using SetSearchPathModeFn = BOOL(WINAPI*)(DWORD);
    constexpr DWORD kSafeSearchPermanently = 0x00000001 | 0x00008000;  // BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | _PERMANENT
    if (const auto setDllDirectory = ProcAddress<SetDllDirectoryFn>("kernel32.dll", "SetDllDirectoryA")) setDllDirectory("");
    if (const auto setSearchPathMode = ProcAddress<SetSearchPathModeFn>("kernel32.dll", "SetSearchPathMode"))
        setSearchPathMode(kSafeSearchPermanently);
}
