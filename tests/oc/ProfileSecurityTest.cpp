// Who may change a profile file: the decision on descriptors built here (Wine keeps no access
// list of its own on files, so a table of descriptors stands for the machines), the folder as the
// program makes it, and files and folders that everyone may change, as Wine shows them.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <fstream>
#include <string>
#include <vector>

#include "component/Handles.h"
#include "oc/ClOcItemProfile.h"
#include "oc/ProfileSecurity.h"
#include "support/DebugOutput.h"
#include "support/ExposedFiles.h"
#include "support/ProfileCases.h"

namespace {

// Two users of the machine, and the owner a file gets from each.
const std::string kAnna = "S-1-5-21-1004336348-1177238915-682003330-1001";
const std::string kBen = "S-1-5-21-1004336348-1177238915-682003330-1002";

// A profile as the program's folder gives it to the user who saved it.
std::string SavedBy(const std::string& user) {
    return "O:" + user + "D:(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FR;;;BU)(A;ID;FA;;;" + user + ")";
}

// The program's folder as whoever made it owns it.
std::string FolderMadeBy(const std::string& owner) { return "O:" + owner + kProfileFolderSddl; }

bool Decide(const std::string& file, const std::string& folder, bool ownerRights) {
    PSECURITY_DESCRIPTOR fileDescriptor = nullptr, folderDescriptor = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(file.c_str(), SDDL_REVISION_1, &fileDescriptor, nullptr)) << file;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(folder.c_str(), SDDL_REVISION_1, &folderDescriptor, nullptr)) << folder;
    const bool decided = fileDescriptor && folderDescriptor && OnlyOwnerMayChange(fileDescriptor, folderDescriptor, ownerRights);
    LocalFree(fileDescriptor);
    LocalFree(folderDescriptor);
    return decided;
}

TEST(ProfileSecurity, OnlyFilesThatNobodyButTheirOwnerSystemAndAdministratorsMayChangePass) {
    const std::string ours = FolderMadeBy("BA");
    const struct {
        const char* what;
        std::string file, folder;
        bool vista, xp;  // the decision where OWNER RIGHTS counts, and on Windows XP
    } cases[] = {
        {"saved into the program's folder", SavedBy(kAnna), ours, true, true},
        {"another user's profile there", SavedBy(kBen), ours, true, true},
        {"made by an administrator", "O:BAD:(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)", ours, true, true},
        {"users may write the file", SavedBy(kAnna) + "(A;;FA;;;BU)", ours, false, false},
        {"everyone may append", SavedBy(kAnna) + "(A;;0x4;;;WD)", ours, false, false},
        {"authenticated users: generic write", SavedBy(kAnna) + "(A;;GW;;;AU)", ours, false, false},
        {"another user may delete it", SavedBy(kAnna) + "(A;;SD;;;" + kBen + ")", ours, false, false},
        {"another user may change its access list", SavedBy(kAnna) + "(A;;WD;;;" + kBen + ")", ours, false, false},
        {"another user may take it over", SavedBy(kAnna) + "(A;;WO;;;" + kBen + ")", ours, false, false},
        {"a file without an owner", "D:(A;;FA;;;SY)", ours, false, false},
        {"others may read and run it", SavedBy(kAnna) + "(A;;FRFX;;;WD)", ours, true, true},
        {"others are denied writing", SavedBy(kAnna) + "(D;;FA;;;WD)", ours, true, true},
        {"an entry for the file's children only", SavedBy(kAnna) + "(A;OIIO;FA;;;BU)", ours, true, true},
        // Through the folder.
        {"users may delete what is in it", SavedBy(kAnna), "O:BAD:(A;OICI;FA;;;SY)(A;;0x1200eb;;;BU)", false, false},
        {"everyone has full control of it", SavedBy(kAnna), "O:BAD:(A;OICI;FA;;;WD)", false, false},
        {"users may rename it away", SavedBy(kAnna), "O:BAD:(A;;0x1300ab;;;BU)", false, false},
        {"users may change its access list", SavedBy(kAnna), "O:BAD:(A;;0x1600ab;;;BU)", false, false},
        {"users may add files and folders", SavedBy(kAnna), "O:BAD:(A;;0x1201bf;;;BU)(A;OIIO;FA;;;CO)", true, true},
        {"made by the file's owner", SavedBy(kAnna), FolderMadeBy(kAnna), true, true},
        // The folder's owner may change its list unless an OWNER RIGHTS entry says otherwise,
        // which Windows XP does not know.
        {"made by another user", SavedBy(kBen), FolderMadeBy(kAnna), true, false},
        {"made by another user, without the OWNER RIGHTS entry", SavedBy(kBen),
         "O:" + kAnna + "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200ab;;;BU)(A;OIIO;FA;;;CO)", false, false},
        {"an OWNER RIGHTS entry that grants everything", SavedBy(kBen),
         "O:" + kAnna + "D:P(A;OICI;FA;;;SY)(A;;FA;;;S-1-3-4)", false, false},
        // Folders that exist already: made by a user under Vista's ProgramData, and on Windows XP.
        {"Vista default, the maker's own profile",
         SavedBy(kAnna),
         "O:" + kAnna + "D:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;" + kAnna + ")(A;OICIID;0x1200a9;;;BU)(A;CIID;DCLCRPCR;;;BU)",
         true, true},
        {"Vista default, another user's profile",
         SavedBy(kBen),
         "O:" + kAnna + "D:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;" + kAnna + ")(A;OICIID;0x1200a9;;;BU)(A;CIID;DCLCRPCR;;;BU)",
         false, false},
        {"XP default: Power Users may change every file",
         SavedBy(kAnna) + "(A;ID;0x1301bf;;;PU)",
         "O:BAD:(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1301bf;;;PU)(A;OICIID;0x1200a9;;;BU)(A;OIIOID;FA;;;CO)",
         false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decide(c.file, c.folder, true), c.vista) << c.what;
        EXPECT_EQ(Decide(c.file, c.folder, false), c.xp) << c.what << ", Windows XP";
    }
}

// Descriptors that Wine's SDDL reader does not make: no access list at all (everyone may do
// everything), and a list with an entry of a kind the decision does not read.
class BuiltDescriptor {
public:
    enum class Dacl { None, CallbackEntry };
    BuiltDescriptor(const std::string& owner, Dacl dacl) : m_acl(256) {
        ConvertStringSidToSidA(owner.c_str(), &m_owner);
        ConvertStringSidToSidA("BU", &m_users);
        InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorOwner(&m_descriptor, m_owner, FALSE);
        PACL acl = reinterpret_cast<PACL>(m_acl.data());
        InitializeAcl(acl, DWORD(m_acl.size()), ACL_REVISION_DS);
        AddAccessAllowedAce(acl, ACL_REVISION_DS, FILE_ALL_ACCESS, m_owner);
        if (dacl == Dacl::CallbackEntry) m_made = AddCallbackEntry(acl);
        m_made = SetSecurityDescriptorDacl(&m_descriptor, TRUE, dacl == Dacl::None ? nullptr : acl, FALSE) && m_made;
    }
    ~BuiltDescriptor() {
        LocalFree(m_owner);
        LocalFree(m_users);
    }
    bool Made() const { return m_made; }
    PSECURITY_DESCRIPTOR Get() { return &m_descriptor; }

private:
    // An allowing entry laid out as a plain one, of the kind that carries a condition.
    bool AddCallbackEntry(PACL acl) {
        std::vector<BYTE> entry(sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(m_users));
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry.data());
        ace->Header.AceType = 9;  // ACCESS_ALLOWED_CALLBACK_ACE_TYPE
        ace->Header.AceSize = WORD(entry.size());
        ace->Mask = FILE_GENERIC_READ;
        CopySid(GetLengthSid(m_users), &ace->SidStart, m_users);
        return AddAce(acl, ACL_REVISION_DS, MAXDWORD, entry.data(), DWORD(entry.size())) != FALSE;
    }

    SECURITY_DESCRIPTOR m_descriptor = {};
    std::vector<BYTE> m_acl;
    PSID m_owner = nullptr, m_users = nullptr;
    bool m_made = true;
};

TEST(ProfileSecurity, NoAccessListOrAnEntryOfAnUnknownKindIsRefused) {
    PSECURITY_DESCRIPTOR saved = nullptr, ours = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(SavedBy(kAnna).c_str(), SDDL_REVISION_1, &saved, nullptr));
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(FolderMadeBy("BA").c_str(), SDDL_REVISION_1, &ours, nullptr));
    BuiltDescriptor open(kAnna, BuiltDescriptor::Dacl::None), callback(kAnna, BuiltDescriptor::Dacl::CallbackEntry);
    ASSERT_TRUE(open.Made());
    ASSERT_TRUE(callback.Made());
    EXPECT_TRUE(OnlyOwnerMayChange(saved, ours, true)) << "the same file in the same folder passes";
    EXPECT_FALSE(OnlyOwnerMayChange(open.Get(), ours, true)) << "a file without an access list";
    EXPECT_FALSE(OnlyOwnerMayChange(saved, open.Get(), true)) << "a folder without an access list";
    EXPECT_FALSE(OnlyOwnerMayChange(callback.Get(), ours, true)) << "a conditional entry in the file's list";
    LocalFree(saved);
    LocalFree(ours);
}

std::string Descriptor(const std::string& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    char* text = nullptr;
    if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                                         &text, nullptr);
    const std::string sddl = text ? text : "";
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

// A folder of the test's own in the temporary folder, gone afterwards with what it holds.
class TestFolder : public ::testing::Test {
protected:
    TestFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "profile-security-" + std::to_string(GetCurrentProcessId());
    }
    ~TestFolder() override {
        for (const char* name : {"\\saved.oc", "\\saved.oc.tmp"}) DeleteFileA((folder + name).c_str());
        RemoveDirectoryA(folder.c_str());
    }
    std::string folder;
};

// The folder as the program makes it, read back: it holds no entry for anyone but SYSTEM, the
// Administrators, the users and its maker (Wine keeps its owner's and SYSTEM's only), a profile
// saved into it loads, and its maker's other files are no concern of anyone else.
TEST_F(TestFolder, TheProgramsFolderReadBackLetsNobodyElseChangeWhatIsSavedInIt) {
    ASSERT_TRUE(MakeProfileFolder(folder));
    const std::string made = Descriptor(folder);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.find(";WD)"), std::string::npos) << made;
    EXPECT_EQ(made.find(";AU)"), std::string::npos) << made;
    ASSERT_TRUE(WriteProfileFile(folder + "\\saved.oc", profilecases::FittingPairs()));
    ClOcItemProfile profile;
    EXPECT_TRUE(profile.Load(folder + "\\saved.oc")) << Descriptor(folder + "\\saved.oc");
    EXPECT_EQ(Descriptor(folder), made) << "an existing folder keeps its list";
}

// A folder that exists with a list that lets everyone change it is left as it is and said once
// in the debugger log; the profiles in it are not used.
TEST_F(TestFolder, AnExistingFolderThatEveryoneMayChangeIsLeftAloneAndReported) {
    DebugOutputCapture log;
    ASSERT_TRUE(log.Ready());
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(EveryoneMayChange(folder));
    const std::string before = Descriptor(folder);
    profilecases::WriteFileBytes(folder + "\\saved.oc", EncodeProfile(profilecases::FittingPairs()));
    for (int call = 0; call < 2; ++call) EXPECT_TRUE(MakeProfileFolder(folder));
    EXPECT_EQ(Descriptor(folder), before);
    ClOcItemProfile profile;
    EXPECT_FALSE(profile.Load(folder + "\\saved.oc"));
    EXPECT_EQ(profile.Fault(), ProfileFault::Exposed);
    const std::string report = "Profile folder " + folder +
                               " lets someone other than SYSTEM and the Administrators change the profiles in it (its owner, or an "
                               "entry of its access list); it is left as it is, and only the profiles that nobody but their owner "
                               "may change are used\r\n";
    EXPECT_TRUE(log.WaitFor(report, 2000));
    EXPECT_EQ(log.Count(report), 1);
}

// A profile that everyone may change, through the file or through the folder, is refused.
TEST_F(TestFolder, AProfileThatEveryoneMayChangeDoesNotLoad) {
    ASSERT_TRUE(MakeProfileFolder(folder));
    ForEachExposure(folder, "saved.oc", EncodeProfile(profilecases::FittingPairs()), [](const std::string& path, bool exposed) {
        ClOcItemProfile profile;
        EXPECT_EQ(profile.Load(path), !exposed);
        EXPECT_EQ(profile.Fault(), exposed ? ProfileFault::Exposed : ProfileFault::None);
    });
}

}  // namespace
