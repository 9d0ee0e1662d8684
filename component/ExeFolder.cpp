#include "component/ExeFolder.h"

#include <windows.h>

#include <vector>

std::string GetModuleFolder(HMODULE module) {
    std::vector<char> buffer(128);
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length != buffer.size()) break;
        buffer.resize(buffer.size() * 2);  // the name was cut: try a larger buffer
    }
    return ExeFolderFromPath(std::string(buffer.data(), length));
}

std::string GetExeFolder() { return GetModuleFolder(nullptr); }

std::string GetResourceFolder() { return GetExeFolder() + "Resource\\"; }
