/*
 * Reads and checks profiles for the turbo engine, and finds and writes profile files. Load reads a
 * file whole through one handle, checks on that handle who may change it, then decodes the bytes.
 * LoadBoardProfile then checks every pair against the board's visible items. Each step clears its
 * output first, so on any fault the caller holds no pairs.
 */
#include "oc/ClOcItemProfile.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "component/Handles.h"
#include "kiln/KilnAssert.h"
#include "kiln/fileutl/Source/AtomicFile.h"
#include "oc/OcSettings.h"
#include "oc/ProfileSecurity.h"

namespace {

// No write sharing: nobody changes the file while it is read, nor replaces it before its
// security is read through the same handle.
ProfileFault ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    const UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.get(), &size)) return ProfileFault::Unreadable;
    // One byte more than a profile may have, so that a larger file shows as one.
    const size_t wanted = size.QuadPart > LONGLONG(kMaxProfileSize) ? kMaxProfileSize + 1 : size_t(size.QuadPart);
    bytes.resize(wanted);
    DWORD got = 0;
    // ReadFile may return fewer bytes than asked, so the loop keeps reading. A read of zero before
    // the wanted size means the file ended early, and that counts as unreadable.
    for (size_t total = 0; total < wanted; total += got)
        if (!ReadFile(file.get(), bytes.data() + total, DWORD(wanted - total), &got, nullptr) || got == 0) return ProfileFault::Unreadable;
    // Only a file whose change rights pass the check is passed on; otherwise Load does not decode
    // it.
    return OnlyOwnerMayChange(file.get(), path) ? ProfileFault::None : ProfileFault::Exposed;
}

}  // namespace

bool ClOcItemProfile::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    m_items.clear();
    m_fault = ReadWholeFile(path, bytes);
    if (m_fault == ProfileFault::None) m_fault = DecodeProfile(bytes.data(), bytes.size(), m_version, m_items);
    return m_fault == ProfileFault::None;
}

tagClOcItemValue ClOcItemProfile::At(uint32_t position) const {
    KILN_ASSERT(position < m_items.size());
    return m_items[position];
}

ProfileFault LoadBoardProfile(const std::string& path, ClOcItemValueList& items) {
    // The list is cleared first and filled only when every pair passes, so a fault never leaves
    // part of a profile to apply.
    items.clear();
    ClOcItemProfile profile;
    if (!profile.Load(path)) return profile.Fault();
    const ProfileFault fault = CheckProfileItems(profile.Items(), VisibleOcItemLimits());
    if (fault == ProfileFault::None) items = profile.Items();
    return fault;
}

std::string ProfileFolder() {
    char common[MAX_PATH] = {};
    std::string folder;
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, common)))
        folder = std::string(common) + "\\";
    folder += "VELD OC Profiles\\";
    MakeProfileFolder(folder);
    return folder;
}

bool WriteProfileFile(const std::string& path, const ClOcItemValueList& items) {
    return kiln::ReplaceFileAtomically(path, EncodeProfile(items));
}
