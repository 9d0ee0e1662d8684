// The registry accessor against the real registry of the test prefix.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include "kiln/System/Source/WinRegistry.h"
#include "support/RegistryLock.h"

#include <string>

namespace {

// Every test works under this key. The fixture removes its parent before and after each test, so
// no value survives from one test to the next.
constexpr const char* kRoot = "Software\\VantorTests\\Registry";

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\VantorTests"); }
    ~RegistryTest() override { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\VantorTests"); }
    // Writes raw bytes with an explicit size and type. This lets tests store malformed values,
    // such as a REG_DWORD of the wrong length. The ASSERT ends only Set, not the calling test.
    void Set(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(SHSetValueA(HKEY_CURRENT_USER, kRoot, name, type, data, size), ERROR_SUCCESS);
    }
};

TEST_F(RegistryTest, OpenCreatesTheWholePathOnlyWhenAsked) {
    kiln::RegAccessor key;
    // Without create, a missing key fails to open and leaves the accessor closed.
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, kRoot, false, KEY_READ));
    EXPECT_FALSE(key.IsOpen());
    // With create, the whole missing path is built.
    EXPECT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, true, KEY_SET_VALUE));
    EXPECT_TRUE(key.IsOpen());
    key.Close();
    // A second Close on a closed accessor is harmless.
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, false, KEY_READ));
}

// A key the user may read but not change (a policy's lock): it opens for reading and reads; it
// does not open for writing.
TEST_F(RegistryTest, AKeyLockedAgainstWritingOpensForReading) {
    const DWORD seven = 7;
    Set("dword", REG_DWORD, &seven, 4);
    // While the lock is held, the key can be read but not opened for writing, even with create
    // set.
    const RegistryWriteLock lock(HKEY_CURRENT_USER, kRoot);
    ASSERT_TRUE(lock.Locked());
    kiln::RegAccessor reader;
    ASSERT_TRUE(reader.Open(HKEY_CURRENT_USER, kRoot, false, KEY_READ));
    DWORD value = 0;
    EXPECT_TRUE(reader.ReadDword("dword", value));
    EXPECT_EQ(value, 7u);
    kiln::RegAccessor writer;
    EXPECT_FALSE(writer.Open(HKEY_CURRENT_USER, kRoot, true, KEY_SET_VALUE));
}

TEST_F(RegistryTest, DwordsReadOnlyFromDwordValues) {
    const DWORD four = 4;
    Set("dword", REG_DWORD, &four, 4);
    Set("binary", REG_BINARY, &four, 4);
    // The size 2 counts the terminating zero of "4". Text and binary values are both refused as
    // DWORDs.
    Set("text", REG_SZ, "4", 2);
    // A REG_DWORD of another length than 4 bytes is no number: nothing of it is taken.
    const BYTE bytes[8] = {0x34, 0x12, 0x56, 0, 0, 0, 0, 0};
    // Sizes 0, 1, 2, 3 and 8 are all stored with type REG_DWORD.
    for (DWORD size : {0u, 1u, 2u, 3u, 8u}) Set(("dword of " + std::to_string(size)).c_str(), REG_DWORD, bytes, size);
    kiln::RegAccessor key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, true, KEY_READ | KEY_SET_VALUE));
    DWORD value = 0;
    EXPECT_TRUE(key.ReadDword("dword", value));
    EXPECT_EQ(value, 4u);
    for (const char* name : {"binary", "text", "missing"}) EXPECT_FALSE(key.ReadDword(name, value)) << name;
    for (DWORD size : {0u, 1u, 2u, 3u, 8u}) {
        // The sentinel shows that a failed read leaves the output untouched.
        value = 0xAAAAAAAA;
        EXPECT_FALSE(key.ReadDword(("dword of " + std::to_string(size)).c_str(), value)) << size;
        EXPECT_EQ(value, 0xAAAAAAAAu) << size;
    }
    // 0xFFFFFFFF checks that all 32 bits survive the round trip.
    EXPECT_TRUE(key.WriteDword("written", 0xFFFFFFFF));
    EXPECT_TRUE(key.ReadDword("written", value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST_F(RegistryTest, StringsReadFromEveryStringTypeUpToTheFirstZero) {
    // "a\0b\0" with size 5 reads back as "a", because the string ends at the first zero.
    Set("multi", REG_MULTI_SZ, "a\0b\0", 5);
    // An expandable string comes back as stored, with %WINDIR% not expanded.
    Set("expand", REG_EXPAND_SZ, "%WINDIR%", 9);
    Set("empty", REG_SZ, "", 1);
    // Three bytes without a terminating zero still read as "abc".
    Set("unterminated", REG_SZ, "abc", 3);
    const DWORD number = 1;
    Set("number", REG_DWORD, &number, 4);
    kiln::RegAccessor key;
    ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, true, KEY_READ | KEY_SET_VALUE));
    const std::pair<const char*, const char*> cases[] = {
        {"multi", "a"}, {"expand", "%WINDIR%"}, {"empty", ""}, {"unterminated", "abc"}};
    for (const auto& [name, expected] : cases) {
        std::string text = "old";
        EXPECT_TRUE(key.ReadString(name, text)) << name;
        EXPECT_EQ(text, expected) << name;
    }
    std::string text = "old";
    EXPECT_FALSE(key.ReadString("number", text));
    EXPECT_FALSE(key.ReadString("missing", text));
    // A failed read keeps the previous text.
    EXPECT_EQ(text, "old");
    EXPECT_TRUE(key.WriteString("written", "hello"));
    EXPECT_TRUE(key.ReadString("written", text));
    EXPECT_EQ(text, "hello");
}

}  // namespace
