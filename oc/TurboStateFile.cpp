#include "oc/TurboStateFile.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "component/Handles.h"
#include "kiln/fileutl/Source/AtomicFile.h"

namespace {

// Far beyond any honest state (a few hundred bytes); anything larger is not ours.
constexpr DWORD kLargestState = 1 << 20;
constexpr int kMostSetAside = 1000;

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

bool ReadWhole(HANDLE file, std::vector<uint8_t>& bytes) {
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size > kLargestState) return false;
    bytes.resize(size);
    DWORD got = 0;
    return size == 0 || (ReadFile(file, bytes.data(), size, &got, nullptr) && got == size);
}

}  // namespace

std::string TurboStateFile::DefaultPath() {
    char appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData))) return {};
    const std::string folder = std::string(appData) + "\\Vantor";
    CreateDirectoryA(folder.c_str(), nullptr);  // an existing folder is no error
    return folder + "\\TurboState.dat";
}

TurboStateFile::Read TurboStateFile::Load(TurboState& state) const {
    if (m_path.empty()) return Read::Missing;
    const UniqueHandle file(CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return Missing(GetLastError()) ? Read::Missing : Read::Damaged;
    std::vector<uint8_t> bytes;
    if (!ReadWhole(file.get(), bytes)) return Read::Damaged;
    return DecodeTurboState(bytes.data(), bytes.size(), state) ? Read::Loaded : Read::Damaged;
}

bool TurboStateFile::Save(const TurboState& state) const {
    return !m_path.empty() && kiln::ReplaceFileAtomically(m_path, EncodeTurboState(state));
}

bool TurboStateFile::Remove() const {
    return m_path.empty() || DeleteFileA(m_path.c_str()) || Missing(GetLastError());
}

std::string TurboStateFile::SetAside() const {
    if (m_path.empty()) return {};
    for (int n = 1; n <= kMostSetAside; ++n) {
        std::string aside = m_path;
        if (n > 1) aside.append(".").append(std::to_string(n));
        aside.append(".bad");
        if (MoveFileExA(m_path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return {};
    }
    return {};
}
