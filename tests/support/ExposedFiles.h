#pragma once
// Files and folders that everyone may change. Wine keeps no access list of a file's own: it turns
// one into the Unix mode and back, so everyone's full control reads back as everyone's write,
// delete and (for a folder) delete-child.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline bool EveryoneMayChange(const std::string& path) {
    PSECURITY_DESCRIPTOR open = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &open, nullptr)) return false;
    const bool set = SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, open) != FALSE;
    LocalFree(open);
    return set;
}

// A folder's access list for the life of the object, then the one it had.
class KeptFolderSecurity {
public:
    explicit KeptFolderSecurity(std::string folder) : m_folder(std::move(folder)) {
        DWORD size = 0;
        GetFileSecurityA(m_folder.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
        m_old.resize(size);
        m_kept = size > 0 && GetFileSecurityA(m_folder.c_str(), DACL_SECURITY_INFORMATION, m_old.data(), size, &size);
    }
    ~KeptFolderSecurity() {
        if (m_kept) SetFileSecurityA(m_folder.c_str(), DACL_SECURITY_INFORMATION, m_old.data());
    }
    KeptFolderSecurity(const KeptFolderSecurity&) = delete;
    KeptFolderSecurity& operator=(const KeptFolderSecurity&) = delete;

private:
    std::string m_folder;
    std::vector<BYTE> m_old;
    bool m_kept = false;
};

// Writes `bytes` as `name` into `folder` afresh for each case, makes the file or the folder
// changeable by everyone (or neither), and calls check(path, exposed). The file is gone afterwards.
template <typename Check>
void ForEachExposure(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes, Check check) {
    const std::string path = folder + "\\" + name;
    const struct {
        const char* what;
        bool file, folder;
    } cases[] = {{"nobody else", false, false}, {"everyone through the file", true, false}, {"everyone through the folder", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(path.c_str());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        const KeptFolderSecurity kept(folder);
        if (c.file) ASSERT_TRUE(EveryoneMayChange(path));
        if (c.folder) ASSERT_TRUE(EveryoneMayChange(folder));
        check(path, c.file || c.folder);
    }
    DeleteFileA(path.c_str());
}
