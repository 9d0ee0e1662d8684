#include "kiln/fileutl/Source/AtomicFile.h"

#include <windows.h>

#include "component/Handles.h"

namespace kiln {

namespace {

// Callers may separate with either slash; a bare name lies in the current folder.
std::string FolderOf(const std::string& path) {
    const size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? "." : path.substr(0, last + 1);
}

bool WriteAndFlush(const std::string& path, const std::vector<uint8_t>& bytes) {
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size() &&
           FlushFileBuffers(file.get());
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const std::vector<uint8_t>& bytes) {
    char temporary[MAX_PATH] = {};
    if (!GetTempFileNameA(FolderOf(path).c_str(), "new", 0, temporary)) return false;
    const bool replaced = WriteAndFlush(temporary, bytes) &&
                          MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) DeleteFileA(temporary);
    return replaced;
}

}  // namespace kiln
