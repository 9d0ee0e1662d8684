#include "oc/ProfileSecurity.h"

#include <aclapi.h>
#include <sddl.h>

#include <atomic>

#include "component/Handles.h"
#include "kiln/System/Source/BasicNamedPipe.h"

// Rights as numbers, which every SDDL reader since Windows 2000 takes: 0x1f01ff full control,
// 0x120089 read, 0x1200ab list, read and add a file, 0x1200a9 list and read.
const char* const kProfileFolderSddl =
    "D:P(A;OICI;0x1f01ff;;;SY)(A;OICI;0x1f01ff;;;BA)(A;;0x1200ab;;;BU)(A;OIIO;0x120089;;;BU)(A;OIIO;0x1f01ff;;;CO)"
    "(A;;0x1200a9;;;S-1-3-4)";

namespace {

// Rights that change a file's content or let it be replaced, and those of a folder over the files
// in it (removing them, renaming the folder away, or granting either).
constexpr ACCESS_MASK kChangesFile = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC | WRITE_OWNER;
constexpr ACCESS_MASK kChangesFolder = FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;

std::atomic<bool> g_exposedFolderReported{false};

ACCESS_MASK Specific(ACCESS_MASK mask) {
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    MapGenericMask(&mask, &mapping);
    return mask;
}

// S-1-3-4, built here: Windows XP has no name for it.
bool IsOwnerRights(PSID sid) {
    SID_IDENTIFIER_AUTHORITY creator = SECURITY_CREATOR_SID_AUTHORITY;
    BYTE buffer[SECURITY_MAX_SID_SIZE] = {};
    InitializeSid(buffer, &creator, 1);
    *GetSidSubAuthority(buffer, 0) = SECURITY_CREATOR_OWNER_RIGHTS_RID;
    return EqualSid(sid, buffer) != FALSE;
}

bool IsSystemOrAdministrators(PSID sid) {
    return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

PSID Owner(PSECURITY_DESCRIPTOR descriptor) {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    return GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) ? owner : nullptr;
}

// Calls `allowed` with every allowing entry that applies to the object itself, until it returns
// false. False too for no access list at all (everyone may do everything) and for an entry of a
// kind not known here. Denying entries are passed over: they can only take rights away.
template <typename Allowed>
bool EveryAllowingEntry(PSECURITY_DESCRIPTOR descriptor, Allowed allowed) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || dacl == nullptr) return false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) return false;
        const ACE_HEADER& header = *static_cast<const ACE_HEADER*>(entry);
        if (header.AceFlags & INHERIT_ONLY_ACE) continue;
        if (header.AceType == ACCESS_DENIED_ACE_TYPE || header.AceType == ACCESS_DENIED_OBJECT_ACE_TYPE) continue;
        if (header.AceType != ACCESS_ALLOWED_ACE_TYPE) return false;
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (!allowed(PSID(&ace->SidStart), Specific(ace->Mask))) return false;
    }
    return true;
}

// Only the trusted accounts hold any of `changes`.
template <typename Trusted>
bool OnlyTrustedHold(PSECURITY_DESCRIPTOR descriptor, ACCESS_MASK changes, Trusted trusted) {
    return EveryAllowingEntry(descriptor, [&](PSID sid, ACCESS_MASK mask) { return (mask & changes) == 0 || trusted(sid); });
}

// The folder's owner may change its access list unless an OWNER RIGHTS entry says what it may do.
bool OwnerLimited(PSECURITY_DESCRIPTOR folder, bool ownerRightsHonoured) {
    bool limited = false;
    if (ownerRightsHonoured) EveryAllowingEntry(folder, [&](PSID sid, ACCESS_MASK) { return !(limited = IsOwnerRights(sid)); });
    return limited;
}

// Only the trusted accounts may change the files in the folder: through its entries, and through
// its owner's right to change them unless an OWNER RIGHTS entry took that away.
template <typename Trusted>
bool FolderLetsOnly(PSECURITY_DESCRIPTOR folder, Trusted trusted, bool ownerRightsHonoured) {
    const PSID owner = Owner(folder);
    return owner && OnlyTrustedHold(folder, kChangesFolder, trusted) && (trusted(owner) || OwnerLimited(folder, ownerRightsHonoured));
}

// The folder a file lies in, as the security functions take it.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    const std::string folder = path.substr(0, slash);
    return folder.empty() || folder.back() == ':' ? folder + "\\" : folder;
}

UniqueLocal FolderDescriptor(const std::string& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = GetNamedSecurityInfoA(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, nullptr, nullptr, &descriptor);
    return UniqueLocal(status == ERROR_SUCCESS ? descriptor : nullptr);
}

// Whoever owns a file in it, nobody but SYSTEM and the Administrators may change it through the folder.
void ReportExposedFolder(const std::string& folder) {
    const UniqueLocal descriptor = FolderDescriptor(folder);
    if (!descriptor || FolderLetsOnly(descriptor.get(), IsSystemOrAdministrators, OwnerRightsHonoured()) ||
        g_exposedFolderReported.exchange(true))
        return;
    kiln::DebugLog("Profile folder %s lets someone other than SYSTEM and the Administrators change the profiles in it "
                   "(its owner, or an entry of its access list); it is left as it is, and only the profiles that "
                   "nobody but their owner may change are used",
                   folder.c_str());
}

}  // namespace

bool OwnerRightsHonoured() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwMajorVersion >= 6;
}

bool OnlyOwnerMayChange(PSECURITY_DESCRIPTOR file, PSECURITY_DESCRIPTOR folder, bool ownerRightsHonoured) {
    const PSID fileOwner = Owner(file);
    if (!fileOwner) return false;
    const auto trusted = [&](PSID sid) { return EqualSid(sid, fileOwner) || IsSystemOrAdministrators(sid); };
    return OnlyTrustedHold(file, kChangesFile, trusted) && FolderLetsOnly(folder, trusted, ownerRightsHonoured);
}

bool OnlyOwnerMayChange(HANDLE file, const std::string& path) {
    PSECURITY_DESCRIPTOR own = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                        nullptr, &own) != ERROR_SUCCESS)
        return false;
    const UniqueLocal fileDescriptor(own);
    const UniqueLocal folderDescriptor = FolderDescriptor(FolderOf(path));
    return folderDescriptor && OnlyOwnerMayChange(fileDescriptor.get(), folderDescriptor.get(), OwnerRightsHonoured());
}

bool MakeProfileFolder(const std::string& folder) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(kProfileFolderSddl, SDDL_REVISION_1, &descriptor, nullptr)) return false;
    const UniqueLocal owned(descriptor);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    if (CreateDirectoryA(folder.c_str(), &attributes)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    ReportExposedFolder(folder);
    return true;
}
