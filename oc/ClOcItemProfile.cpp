#include "oc/ClOcItemProfile.h"

#include <windows.h>
#include <shlobj.h>

#include "kiln/KilnAssert.h"
#include "component/Handles.h"
#include "oc/ClOcProfileFormat.h"

namespace {

class FileProfileSource : public ProfileSource {
public:
    explicit FileProfileSource(HANDLE file) : m_file(file) {}
    size_t Read(void* buffer, size_t size) override {
        size_t total = 0;
        DWORD got = 0;
        while (total < size && ReadFile(m_file, static_cast<uint8_t*>(buffer) + total, DWORD(size - total), &got, nullptr) && got > 0)
            total += got;
        return total;
    }

private:
    HANDLE m_file;
};

}  // namespace

bool ClOcItemProfile::Load(const std::string& path) {
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    FileProfileSource source(file.get());
    return ReadProfile(source, m_version, m_items);
}

tagClOcItemValue ClOcItemProfile::At(uint32_t position) const {
    KILN_ASSERT(position < m_items.size());
    return m_items[position];
}

std::string ProfileFolder() {
    char common[MAX_PATH] = {};
    std::string folder;
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, common)))
        folder = std::string(common) + "\\";
    folder += "VELD OC Profiles\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool WriteProfileFile(const std::string& path, const ClOcItemValueList& items) {
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const std::vector<uint8_t> bytes = EncodeProfile(items);
    DWORD written = 0;
    return WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
}
