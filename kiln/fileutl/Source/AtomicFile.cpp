/*
 * Replaces a file by writing the bytes to a sibling file with a .tmp suffix, flushing and closing
 * it, then renaming it over the target. Every file-system step goes through FileReplaceSteps so
 * that a test can make any step fail, and the two-argument form runs the real calls.
 */
#include "kiln/fileutl/Source/AtomicFile.h"

namespace kiln {

HANDLE FileReplaceSteps::Create(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool FileReplaceSteps::Write(HANDLE file, const uint8_t* data, DWORD size) {
    DWORD written = 0;
    return WriteFile(file, data, size, &written, nullptr) && written == size;
}

bool FileReplaceSteps::Flush(HANDLE file) { return FlushFileBuffers(file) != FALSE; }

bool FileReplaceSteps::Close(HANDLE file) { return CloseHandle(file) != FALSE; }

bool FileReplaceSteps::MoveOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool FileReplaceSteps::Remove(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, FileReplaceSteps& steps) {
    const std::string temporary = path + ".tmp";
    const HANDLE file = steps.Create(temporary);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = steps.Write(file, bytes.data(), DWORD(bytes.size())) && steps.Flush(file);
    // Closed on every path after a successful Create, whether or not writing worked, so the handle
    // never outlives the call and is shut before MoveOver.
    const bool closed = steps.Close(file);
    if (written && closed && steps.MoveOver(temporary, path)) return true;
    steps.Remove(temporary);
    return false;
}

bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    FileReplaceSteps steps;
    return ReplaceFileAtomically(path, bytes, steps);
}

}  // namespace kiln
