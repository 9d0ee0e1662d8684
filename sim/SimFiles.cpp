/*
 * Finds the board's files beside a module or at a path named by an environment variable, reads a
 * file whole, and writes one either by replacing it through a ".tmp" sibling or by appending. Both
 * kinds of write go through one helper that treats a short write as failure. NamedLock holds a
 * named mutex from construction to destruction.
 */
#include "sim/SimFiles.h"

namespace simfiles {

namespace {

// The result is true only when the file opened and WriteFile reported every byte written; `file`
// closes the handle on every return path.
bool WriteWholeFile(const std::string& path, const std::string& text, DWORD disposition, DWORD access) {
    const OwnedHandle file = Own(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
}

}  // namespace

std::string ModuleFolder(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    // When the call fails (n is 0) or the path was cut at MAX_PATH, the folder is empty, because
    // find_last_of then yields npos and npos + 1 wraps to 0.
    std::string folder(path, n < MAX_PATH ? n : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string PathFromEnvironment(const char* variable, const char* defaultName, HMODULE module) {
    char value[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(variable, value, MAX_PATH);
    // An unset or empty variable, or a value of MAX_PATH characters or more (n is then the needed
    // size), falls back to the default.
    if (n > 0 && n < MAX_PATH) return value;
    return ModuleFolder(module) + defaultName;
}

std::string BoardStatePath(HMODULE module) { return PathFromEnvironment("VDACPI_STATE", "VdAcpiBoard.state", module); }

bool ReadWholeFile(const std::string& path, std::string& text) {
    const OwnedHandle file = Own(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    // A read error part-way stops the loop, yet the call still returns true with the text read so
    // far.
    text.clear();
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& text) {
    // The temporary lies in the target's folder, so the move replaces the old file within one
    // volume.
    const std::string temporary = path + ".tmp";
    return WriteWholeFile(temporary, text, CREATE_ALWAYS, GENERIC_WRITE) &&
           MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool AppendToFile(const std::string& path, const std::string& text) {
    // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA access puts every write at the end.
    return WriteWholeFile(path, text, OPEN_ALWAYS, FILE_APPEND_DATA);
}

// If CreateMutexA fails, there is no wait and the caller goes on without the lock.
NamedLock::NamedLock(const char* name) : m_mutex(CreateMutexA(nullptr, FALSE, name)) {
    if (m_mutex) WaitForSingleObject(m_mutex.get(), INFINITE);
}

NamedLock::~NamedLock() {
    if (m_mutex) ReleaseMutex(m_mutex.get());
}

}  // namespace simfiles
