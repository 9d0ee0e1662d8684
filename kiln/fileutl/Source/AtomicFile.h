#pragma once
// Replacing a small file so that, whenever the writing stops (a failed call, the process ended,
// the power lost), the file holds either its old content or the new one, never a mix.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kiln {

// The file-system calls of a replacement, one per step, so that a test can fail any of them.
class FileReplaceSteps {
public:
    virtual ~FileReplaceSteps() = default;
    // A new file for writing, replacing one of that name; it takes the folder's inherited
    // security. INVALID_HANDLE_VALUE on failure.
    virtual HANDLE Create(const std::string& path);
    virtual bool Write(HANDLE file, const uint8_t* data, DWORD size);
    // Makes what was written durable.
    virtual bool Flush(HANDLE file);
    virtual bool Close(HANDLE file);
    // Renames `from` to `to`, replacing `to` in one step, durable when it returns.
    virtual bool MoveOver(const std::string& from, const std::string& to);
    virtual bool Remove(const std::string& path);
};

// Writes the bytes to `path` + ".tmp", flushes them, then moves that file over `path`. False when
// a step failed; the temporary file is then removed and `path` left as it was.
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, FileReplaceSteps& steps);
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kiln
