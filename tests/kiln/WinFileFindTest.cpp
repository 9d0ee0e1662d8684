// Enumerating a real folder tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "kiln/fileutl/Source/WinFileFind.h"

namespace {

class WinFileFindTest : public ::testing::Test {
protected:
    // The root folder under the temporary path carries the process id. It holds a.oc and b.txt,
    // sub with c.oc, sub\deeper with d.oc, and an empty folder.
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_root = std::string(temp) + "filefind-" + std::to_string(GetCurrentProcessId()) + "\\";
        for (const char* dir : {"", "sub", "sub\\deeper", "empty"}) Make(dir, true);
        for (const char* file : {"a.oc", "b.txt", "sub\\c.oc", "sub\\deeper\\d.oc"}) Make(file, false);
    }
    // Paths are deleted in reverse order of creation, so files and subfolders go before their
    // parents. When DeleteFileA fails, as it does for a folder, RemoveDirectoryA is tried.
    void TearDown() override {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            if (!DeleteFileA(it->c_str())) RemoveDirectoryA(it->c_str());
    }
    void Make(const std::string& relative, bool directory) {
        const std::string path = m_root + relative;
        if (directory) CreateDirectoryA(path.c_str(), nullptr);
        else std::ofstream(path) << "x";
        m_made.push_back(path);
    }
    std::vector<std::string> Paths(const std::string& start, bool recursive) {
        kiln::FileNameEnumerater files;
        std::vector<std::string> paths;
        // The enumerator is driven as Open, then IsEnd and Next until the end, collecting
        // CurrentPath at each step.
        for (files.Open(start, recursive); !files.IsEnd(); files.Next()) paths.push_back(files.CurrentPath());
        return paths;
    }

    std::string m_root;
    std::vector<std::string> m_made;
};

TEST_F(WinFileFindTest, AFolderThatDoesNotExistEndsAtOnce) {
    kiln::FileNameEnumerater files;
    // Open succeeds even for a missing folder. The enumerator is simply at its end, with an empty
    // name.
    EXPECT_TRUE(files.Open(m_root + "missing\\", true));
    EXPECT_TRUE(files.IsEnd());
    EXPECT_EQ(files.CurrentName(), "");
}

TEST_F(WinFileFindTest, WithoutRecursionOnlyTheFilesOfTheFolderCome) {
    std::vector<std::string> paths = Paths(m_root, false);
    std::sort(paths.begin(), paths.end());
    // No folder appears in the list, neither sub nor empty.
    EXPECT_EQ(paths, (std::vector<std::string>{m_root + "a.oc", m_root + "b.txt"}));
}

TEST_F(WinFileFindTest, RecursionYieldsNestedFilesDepthFirstWithTheirFolders) {
    const std::vector<std::string> paths = Paths(m_root, true);
    std::vector<std::string> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{m_root + "a.oc", m_root + "b.txt", m_root + "sub\\c.oc", m_root + "sub\\deeper\\d.oc"}));
    // Depth first: nothing of the parent comes between a folder's own files.
    const auto c = std::find(paths.begin(), paths.end(), m_root + "sub\\c.oc");
    const auto d = std::find(paths.begin(), paths.end(), m_root + "sub\\deeper\\d.oc");
    ASSERT_TRUE(c != paths.end() && d != paths.end());
    // c.oc and d.oc are neighbours in the order, so no file from the root comes between sub's file
    // and its subfolder's file.
    EXPECT_EQ(std::abs(int(c - d)), 1);
}

TEST_F(WinFileFindTest, TheTraverserAlsoShowsFolders) {
    kiln::WinDirTraverser walk;
    std::vector<std::string> names;
    for (walk.Open(m_root, false); !walk.IsEnd(); walk.Next()) names.push_back(walk.CurrentName());
    std::sort(names.begin(), names.end());
    // Unlike the file enumerator, the traverser yields folders, including "." and "..".
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "a.oc", "b.txt", "empty", "sub"}));
}

TEST_F(WinFileFindTest, ASearchOpensOnceAndClosesCleanly) {
    kiln::WinFileFindA find;
    // A pattern that matches nothing fails to open and leaves nothing open.
    EXPECT_FALSE(find.Open(m_root + "none*.xyz"));
    EXPECT_FALSE(find.IsOpen());
    ASSERT_TRUE(find.Open(m_root + "a.*"));
    EXPECT_TRUE(find.HasEntry());
    EXPECT_STREQ(find.Name(), "a.oc");
    EXPECT_FALSE(find.IsDirectory());
    // "a.*" matches a single entry, so after one Next there is none left.
    find.Next();
    EXPECT_FALSE(find.HasEntry());
    find.Close();
    EXPECT_FALSE(find.IsOpen());
}

}  // namespace
