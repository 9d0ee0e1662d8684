#pragma once
// Walks a directory, optionally with its sub-directories, over the Win32 find-first/find-next
// search; the settings dialog lists the profile folder with FileNameEnumerater.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "component/Handles.h"

namespace kiln {

struct FindHandleTraits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static bool valid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void close(HANDLE h) { FindClose(h); }
};
using UniqueFindHandle = UniqueResource<HANDLE, FindHandleTraits>;

// One directory search.
class WinFileFindA {
public:
    WinFileFindA() = default;
    WinFileFindA(const WinFileFindA&) = delete;
    WinFileFindA& operator=(const WinFileFindA&) = delete;
    ~WinFileFindA() { Close(); }

    bool Open(const std::string& pattern);
    bool IsOpen() const { return m_data != nullptr; }
    bool HasEntry() const { return m_hasEntry; }
    void Next();
    void Close();
    const char* Name() const;
    bool IsDirectory() const;

private:
    std::unique_ptr<WIN32_FIND_DATAA> m_data;
    UniqueFindHandle m_search;
    bool m_hasEntry = false;
};

// Depth-first walk: a sub-directory's entries come before the entries after it in its parent.
class WinDirTraverser {
public:
    WinDirTraverser() = default;
    WinDirTraverser(const WinDirTraverser&) = delete;
    WinDirTraverser& operator=(const WinDirTraverser&) = delete;
    virtual ~WinDirTraverser() { Close(); }

    // `path` names a folder by its trailing backslash (or a pattern inside it).
    virtual bool Open(const std::string& path, bool recursive);
    virtual void Next();
    bool IsEnd() const { return m_searches.empty(); }
    std::string CurrentName() const;
    void Close();

protected:
    bool CurrentIsDirectory() const;
    const std::string& CurrentDirectory() const { return m_directory; }

private:
    void Advance();
    void Normalise();
    void Push();

    bool m_recursive = false;
    std::string m_directory;
    std::vector<std::unique_ptr<WinFileFindA>> m_searches;
};

// Yields files only.
class WinFileEnumerater : public WinDirTraverser {
public:
    bool Open(const std::string& path, bool recursive) override;
    void Next() override;

private:
    void SkipDirectories();
};

class FileNameEnumerater : public WinFileEnumerater {
public:
    std::string CurrentPath() const;
};

}  // namespace kiln
