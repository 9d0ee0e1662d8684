/*
 * WinFileFindA holds one Win32 directory search. WinDirTraverser keeps a stack of these searches,
 * one for each directory on the way down, and m_directory names the folder of the top search.
 * Advance either descends into the current sub-directory or steps the top search. Normalise then
 * pops searches that have run out and steps their parents, so the top search always has an entry
 * until the stack is empty. WinFileEnumerater steps past directories after each move, and
 * FileNameEnumerater joins the current folder to the current name.
 */
#include "kiln/fileutl/Source/WinFileFind.h"

#include <cstring>

#include "kiln/KilnAssert.h"
#include "kiln/fileutl/Source/FilePath.h"

namespace kiln {

namespace {

// The folder a finished sub-directory search leaves to; a relative top folder is the empty one.
std::string LeaveDirectory(const std::string& directory) {
    // Leaving C:\prof\sub returns C:\prof, while leaving a relative sub returns the empty folder.
    return directory.find('\\') == std::string::npos ? std::string() : ParentPath(directory);
}

}  // namespace

bool WinFileFindA::Open(const std::string& pattern) {
    KILN_ASSERT(!IsOpen());
    m_data = std::make_unique<WIN32_FIND_DATAA>();
    m_search.reset(FindFirstFileA(pattern.c_str(), m_data.get()));
    // On failure the find data is dropped too, so IsOpen reports false.
    if (!m_search) {
        m_data.reset();
        return false;
    }
    m_hasEntry = true;
    return true;
}

void WinFileFindA::Next() { m_hasEntry = bool(m_search) && FindNextFileA(m_search.get(), m_data.get()); }

void WinFileFindA::Close() {
    m_data.reset();
    m_search.reset();
    m_hasEntry = false;
}

const char* WinFileFindA::Name() const { return m_data ? m_data->cFileName : ""; }

bool WinFileFindA::IsDirectory() const { return m_data && (m_data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); }

bool WinDirTraverser::Open(const std::string& path, bool recursive) {
    m_recursive = recursive;
    // Only the folder part is kept, and Push searches it with *, so C:\prof\*.ini searches
    // C:\prof\*.
    m_directory = DirectoryPart(path);
    Push();
    Normalise();
    return true;
}

void WinDirTraverser::Next() {
    Advance();
    Normalise();
}

std::string WinDirTraverser::CurrentName() const { return IsEnd() ? std::string() : m_searches.back()->Name(); }

void WinDirTraverser::Close() {
    m_searches.clear();
    m_directory.clear();
}

bool WinDirTraverser::CurrentIsDirectory() const { return !IsEnd() && m_searches.back()->IsDirectory(); }

// A failed search stays on the stack without an entry; Normalise pops it.
void WinDirTraverser::Push() {
    m_searches.push_back(std::make_unique<WinFileFindA>());
    m_searches.back()->Open(JoinPath(m_directory, "*"));
}

void WinDirTraverser::Advance() {
    if (IsEnd()) return;
    const std::string name = CurrentName();
    // Skipping . and .. keeps the walk from searching the same folder or its parent again without
    // end. The parent's own search is stepped later, when Normalise pops the child.
    if (m_recursive && CurrentIsDirectory() && name != "." && name != "..") {
        m_directory = JoinPath(m_directory, name);
        Push();
    } else {
        m_searches.back()->Next();
    }
}

void WinDirTraverser::Normalise() {
    while (!IsEnd() && !m_searches.back()->HasEntry()) {
        m_searches.pop_back();
        m_directory = LeaveDirectory(m_directory);
        if (!IsEnd()) m_searches.back()->Next();
    }
}

bool WinFileEnumerater::Open(const std::string& path, bool recursive) {
    WinDirTraverser::Open(path, recursive);
    SkipDirectories();
    return true;
}

void WinFileEnumerater::Next() {
    WinDirTraverser::Next();
    SkipDirectories();
}

void WinFileEnumerater::SkipDirectories() {
    while (!IsEnd() && CurrentIsDirectory()) WinDirTraverser::Next();
}

std::string FileNameEnumerater::CurrentPath() const { return JoinPath(CurrentDirectory(), CurrentName()); }

}  // namespace kiln
