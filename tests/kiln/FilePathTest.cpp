/*
 * Tests the kiln path helpers: splitting a path at its last backslash into a directory that keeps
 * the separator, a parent that drops it, and a file name; comparing names with only ASCII capitals
 * folded; and joining two parts with exactly one backslash.
 */
#include <gtest/gtest.h>

#include "kiln/fileutl/Source/FilePath.h"

namespace {

TEST(FilePathTest, CutsPathsAtTheLastSeparator) {
    // With no backslash the directory is empty and the parent is the whole path, yet "C:x.oc"
    // still yields a name while a bare "x.oc" yields none.
    const struct {
        const char* path;
        const char* directory;
        const char* parent;
        const char* name;
    } cases[] = {
        {"C:\\data\\x.oc", "C:\\data\\", "C:\\data", "x.oc"},
        {"C:x.oc", "", "C:x.oc", "x.oc"},
        {"C:\\data\\", "C:\\data\\", "C:\\data", ""},
        {"x.oc", "", "x.oc", ""},
        {"", "", "", ""},
        {"\\\\host\\share\\a\\b", "\\\\host\\share\\a\\", "\\\\host\\share\\a", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kiln::DirectoryPart(c.path), c.directory);
        EXPECT_EQ(kiln::ParentPath(c.path), c.parent);
        EXPECT_EQ(kiln::FileNamePart(c.path), c.name);
    }
}

TEST(FilePathTest, FoldsOnlyAsciiCapitals) {
    EXPECT_TRUE(kiln::EqualsNoCase("Turbo.OC", "turbo.oc"));
    EXPECT_FALSE(kiln::EqualsNoCase("turbo.oc", "turbo.o"));
    EXPECT_FALSE(kiln::EqualsNoCase("\xC4.oc", "\xE4.oc"));  // Latin-1 A/a umlaut stay apart
    // '[' and '{' differ by 0x20, just as capitals and small letters do, so folding must be
    // limited to A to Z.
    EXPECT_FALSE(kiln::EqualsNoCase("[", "{"));
}

TEST(FilePathTest, JoinsWithOneBackslash) {
    EXPECT_EQ(kiln::JoinPath("C:\\data\\", "x"), "C:\\data\\x");
    EXPECT_EQ(kiln::JoinPath("C:\\data", "x"), "C:\\data\\x");
    EXPECT_EQ(kiln::JoinPath("", "x"), "x");
}

}  // namespace
