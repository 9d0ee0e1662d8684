#include "oc/TurboStateFile.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "component/Handles.h"
#include "kiln/fileutl/Source/AtomicFile.h"

namespace {

// Far beyond any honest state (a few hundred bytes); anything larger is not ours.
constexpr DWORD kLargestState = 1 << 20;
constexpr int kSetAsideKept = 3;

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// Damaged when the file is too large to be a state; Unreadable when the system could not read it.
TurboStateFile::Read ReadWhole(HANDLE file, std::vector<uint8_t>& bytes) {
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) return TurboStateFile::Read::Unreadable;
    if (size > kLargestState) return TurboStateFile::Read::Damaged;
    bytes.resize(size);
    DWORD got = 0;
    if (size != 0 && (!ReadFile(file, bytes.data(), size, &got, nullptr) || got != size)) return TurboStateFile::Read::Unreadable;
    return TurboStateFile::Read::Loaded;
}

std::string AsideName(const std::string& path, int n) {
    std::string name = path;
    if (n > 1) name.append(".").append(std::to_string(n));
    return name.append(".bad");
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
    if (!file) return Missing(GetLastError()) ? Read::Missing : Read::Unreadable;
    std::vector<uint8_t> bytes;
    const Read read = ReadWhole(file.get(), bytes);
    if (read != Read::Loaded) return read;
    return DecodeTurboState(bytes.data(), bytes.size(), state) ? Read::Loaded : Read::Damaged;
}

bool TurboStateFile::Save(const TurboState& state) const {
    return !m_path.empty() && kiln::ReplaceFileAtomically(m_path, EncodeTurboState(state));
}

bool TurboStateFile::Remove() const {
    return m_path.empty() || DeleteFileA(m_path.c_str()) || Missing(GetLastError());
}

// The newest is ".bad"; each earlier one moves up a number, and what would be the fourth goes.
std::string TurboStateFile::SetAside() const {
    if (m_path.empty()) return {};
    DeleteFileA(AsideName(m_path, kSetAsideKept).c_str());
    for (int n = kSetAsideKept - 1; n >= 1; --n)
        MoveFileExA(AsideName(m_path, n).c_str(), AsideName(m_path, n + 1).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    const std::string aside = AsideName(m_path, 1);
    return MoveFileExA(m_path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? aside : std::string();
}
