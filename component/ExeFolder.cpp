/*
 * Gets the full path of a loaded module, or of the program itself with a null module, by growing a
 * buffer until the name fits, then cuts the folders out of it with ExeFolderFromPath.
 */
#include "component/ExeFolder.h"

#include <windows.h>

#include <vector>

namespace {

std::string ModulePath(HMODULE module) {
    std::vector<char> buffer(128);
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        // GetModuleFileNameA returns the whole buffer size when it had to cut the name, so only a
        // shorter length (0 on failure) ends the loop; a 300-character path takes buffers of 128,
        // 256, then 512.
        if (length != buffer.size()) break;
        buffer.resize(buffer.size() * 2);  // the name was cut: try a larger buffer
    }
    return std::string(buffer.data(), length);
}

}  // namespace

std::string GetModuleFolder(HMODULE module) { return ExeFolderFromPath(ModulePath(module)); }

std::string GetExePath() { return ModulePath(nullptr); }

std::string GetExeFolder() { return GetModuleFolder(nullptr); }

std::string GetResourceFolder() { return GetExeFolder() + "Resource\\"; }
