// Profile files on disk in the shared folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "component/Handles.h"
#include "oc/ClOcItemProfile.h"
#include "oc/ClOcProfileFormat.h"

namespace {

// Fixture giving each test its own file name in the profile folder, built from the process id so
// that parallel test processes do not share a file; TearDown deletes it even when the test failed.
class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_path = ProfileFolder() + "test-" + std::to_string(GetCurrentProcessId()) + ".oc"; }
    void TearDown() override { DeleteFileA(m_path.c_str()); }
    std::string m_path;
};

// The folder is the common application data path plus "\\VELD OC Profiles\\", with a trailing
// backslash so callers can append a file name, and it already exists as a directory; a second call
// must return the same string.
TEST_F(ProfileFileTest, TheFolderLiesInTheCommonApplicationDataAndExists) {
    const std::string folder = ProfileFolder();
    char common[MAX_PATH];
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common)));
    EXPECT_EQ(folder, std::string(common) + "\\VELD OC Profiles\\");
    EXPECT_NE(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(ProfileFolder(), folder);
}

TEST_F(ProfileFileTest, ListsRoundTripInOrderAndReplaceOlderFiles) {
    // The repeated id 0x03000013 with values 5 then 6 checks that duplicates are kept and that
    // order survives the round trip.
    const ClOcItemValueList longer = {{0x03010011, 110}, {0x03000013, 5}, {0x03000013, 6}, {0x03020012, 30}};
    const ClOcItemValueList shorter = {{0x03020032, 2}};
    // Both lists are written to the same path in turn, so the second write must replace the first.
    for (const ClOcItemValueList& list : {longer, shorter}) {
        ASSERT_TRUE(WriteProfileFile(m_path, list));
        ClOcItemProfile profile;
        ASSERT_TRUE(profile.Load(m_path));
        EXPECT_EQ(profile.Version(), 1u);
        ASSERT_EQ(profile.Count(), list.size());
        for (uint32_t i = 0; i < profile.Count(); ++i) {
            EXPECT_EQ(profile.At(i).id, list[i].id);
            EXPECT_EQ(profile.At(i).value, list[i].value);
        }
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(m_path.c_str(), GetFileExInfoStandard, &data));
    // 12 header bytes plus one 8-byte record gives 20; the longer list's 44 bytes (12 + 4 * 8)
    // would remain if the shorter list had been written over it in place.
    EXPECT_EQ(data.nFileSizeLow, 12u + 8u);
}

TEST_F(ProfileFileTest, MissingAndCutFilesDoNotLoad) {
    ClOcItemProfile profile;
    // Nothing has been written yet, so the file is missing and reported as Unreadable.
    EXPECT_FALSE(profile.Load(m_path));
    EXPECT_EQ(profile.Fault(), ProfileFault::Unreadable);
    std::vector<uint8_t> bytes = EncodeProfile({{1, 2}, {3, 4}, {5, 6}});
    // Three records make 12 + 24 = 36 bytes; cutting 3 leaves 33, short of the 36 the header's
    // count of 3 requires, so the fault is Count.
    bytes.resize(bytes.size() - 3);
    std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_FALSE(profile.Load(m_path));
    EXPECT_EQ(profile.Fault(), ProfileFault::Count);
    // A failed load leaves no pairs behind.
    EXPECT_EQ(profile.Count(), 0u);
}

// Names of the files in the profile folder.
std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((ProfileFolder() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Directories, including "." and "..", are skipped.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // Sorting makes the before/after comparison independent of enumeration order.
    std::sort(names.begin(), names.end());
    return names;
}

// A save that cannot finish leaves the earlier file as it was and nothing beside it.
TEST_F(ProfileFileTest, FailedSavesLeaveTheEarlierFileWhole) {
    const ClOcItemValueList earlier = {{0x03010011, 110}, {0x03020012, 30}};
    ASSERT_TRUE(WriteProfileFile(m_path, earlier));
    // The snapshot is taken after the first save, so any file a failed save leaves beside the
    // profile shows up as a difference.
    const std::vector<std::string> before = FolderFiles();
    {
        // Open for reading elsewhere, without delete sharing: it cannot be replaced now.
        const UniqueHandle reader(CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(reader);
        // The write must fail while the handle is open; the handle closes at the end of this
        // scope, before the reload.
        EXPECT_FALSE(WriteProfileFile(m_path, {{0x03010011, 133}}));
    }
    EXPECT_EQ(FolderFiles(), before);
    ClOcItemProfile profile;
    ASSERT_TRUE(profile.Load(m_path));
    ASSERT_EQ(profile.Count(), 2u);
    // The value 110 comes from the earlier list, not the 133 of the refused save.
    EXPECT_EQ(profile.At(0).value, 110u);
    // A path inside a folder that does not exist also fails, even with an empty list.
    EXPECT_FALSE(WriteProfileFile(ProfileFolder() + "no such folder\\x.oc", {}));
}

}  // namespace
