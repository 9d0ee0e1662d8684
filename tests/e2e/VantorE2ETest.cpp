// The real program under Wine, driven the way the outside world drives it.
#include "support/VantorProcess.h"

#include <gtest/gtest.h>

namespace {

// Negative checks: after the program has handled everything queued, it must still run.
void ExpectStillRunning(const VantorProcess& vantor) {
    ASSERT_TRUE(vantor.RoundTrip());
    Sleep(200);
    EXPECT_TRUE(vantor.Running());
    EXPECT_TRUE(vantor.RoundTrip());
}

TEST(Vantor, SecondCopyExitsWithZeroAndLeavesTheFirstAlone) {
    VantorProcess first;
    ASSERT_TRUE(first.Started());
    EXPECT_EQ(RunTool("\"" + TestExeFolder() + "Vantor.exe\""), 0);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), first.MainWindow());
}

TEST(Vantor, MainWindowIsNeverVisibleAndHasNoTaskbarButton) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(vantor.MainWindow(), GWL_EXSTYLE));
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(vantor.MainWindow()));
    ASSERT_NE(vantor.ApplicationWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(vantor.ApplicationWindow()));
}

TEST(Vantor, CloseCommandComparesOnlyTheSignatureByte) {
    for (WPARAM signature : {WPARAM(0x55), WPARAM(0x155)}) {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        PostMessageA(vantor.MainWindow(), WM_USER, signature, 0);
        DWORD code = 1;
        EXPECT_TRUE(vantor.WaitForExit(5000, &code)) << std::hex << signature;
        EXPECT_EQ(code, 0u);
    }
}

TEST(Vantor, OtherCommandsAndAWrongSignatureKeepItRunning) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    PostMessageA(vantor.MainWindow(), WM_USER, 0x56, 0);
    for (UINT offset : {1u, 2u, 3u, 6u}) PostMessageA(vantor.MainWindow(), WM_USER + offset, 0x55, 0);
    ExpectStillRunning(vantor);
}

TEST(Vantor, SystemCloseOfTheApplicationWindowDoesNotEndIt) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    HWND app = vantor.ApplicationWindow();
    ASSERT_NE(app, nullptr);
    PostMessageA(app, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(app, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_BLOCK, 5000, &result);
    ExpectStillRunning(vantor);
}

TEST(Vantor, ButtonToolPressesAndClosesTheProgram) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";
    EXPECT_EQ(RunTool(tool + " press"), 0);
    EXPECT_EQ(RunTool(tool + " broadcast 0x2355 0"), 0);
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    ExpectStillRunning(vantor);
    EXPECT_EQ(RunTool(tool + " close"), 0);
    DWORD code = 1;
    EXPECT_TRUE(vantor.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(RunTool(tool + " close"), 1);  // nobody left to close
    EXPECT_EQ(RunTool(tool + " bogus"), 2);
}

}  // namespace

namespace {

// A copy of the program in a folder of its own, without the images beside it.
class ProgramWithoutImages {
public:
    ProgramWithoutImages() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "vantor-without-images\\";
        CreateDirectoryA(folder_.c_str(), nullptr);
        CopyFileA((TestExeFolder() + "Vantor.exe").c_str(), (folder_ + "Vantor.exe").c_str(), FALSE);
    }
    ~ProgramWithoutImages() {
        DeleteFileA((folder_ + "Vantor.exe").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

TEST(Vantor, MissingTrayImageEndsInTheExceptionBox) {
    ProgramWithoutImages copy;
    VantorProcess vantor(copy.Folder(), VantorProcess::Wait::No);
    HWND box = vantor.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(VantorProcess::MessageBoxText(box).find("Z_Button.ico"), std::string::npos)
        << VantorProcess::MessageBoxText(box);
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), nullptr);
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Vantor");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    EXPECT_TRUE(vantor.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace
