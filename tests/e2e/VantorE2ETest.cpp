// The real program under Wine, driven the way the outside world drives it.
#include "support/VantorProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sim/imgrw/PngBuilder.h"

namespace {

// Negative checks: after the program has handled everything queued, it must still run.
void ExpectStillRunning(const VantorProcess& vantor) {
    // ASSERT inside this void helper returns from the helper only, so the calling test goes on to
    // its later checks. The first round trip covers the messages posted before the call, the 200
    // ms pause gives a late exit time to happen, and the second round trip shows the program still
    // answers afterwards.
    ASSERT_TRUE(vantor.RoundTrip());
    Sleep(200);
    EXPECT_TRUE(vantor.Running());
    EXPECT_TRUE(vantor.RoundTrip());
}

// The first copy must stay alive and keep the main window: FindWindowA by class "TMainForm" and
// title "Vantor" has to return the first copy's window, so the second copy left no window of its
// own that could match instead.
TEST(Vantor, SecondCopyExitsWithZeroAndLeavesTheFirstAlone) {
    VantorProcess first;
    ASSERT_TRUE(first.Started());
    // The executable path is quoted so that a folder name with spaces stays one command-line
    // argument.
    EXPECT_EQ(RunTool("\"" + TestExeFolder() + "Vantor.exe\""), 0);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), first.MainWindow());
}

TEST(Vantor, MainWindowIsNeverVisibleAndHasNoTaskbarButton) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    // The round trip comes first so the styles are read after the program has handled its start-up
    // messages.
    ASSERT_TRUE(vantor.RoundTrip());
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(vantor.MainWindow(), GWL_EXSTYLE));
    // WS_EX_TOOLWINDOW without WS_EX_APPWINDOW keeps a top-level window off the taskbar; the
    // application window must also exist and stay hidden.
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    EXPECT_FALSE(IsWindowVisible(vantor.MainWindow()));
    ASSERT_NE(vantor.ApplicationWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(vantor.ApplicationWindow()));
}

TEST(Vantor, CloseCommandComparesOnlyTheSignatureByte) {
    // 0x155 differs from 0x55 only above the low byte, so both closing the program shows that only
    // the low byte of wParam is compared.
    for (WPARAM signature : {WPARAM(0x55), WPARAM(0x155)}) {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        PostMessageA(vantor.MainWindow(), WM_USER, signature, 0);
        // The code starts nonzero, so a WaitForExit that never fills it in makes the next check
        // fail.
        DWORD code = 1;
        EXPECT_TRUE(vantor.WaitForExit(5000, &code)) << std::hex << signature;
        EXPECT_EQ(code, 0u);
    }
}

TEST(Vantor, OtherCommandsAndAWrongSignatureKeepItRunning) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    // 0x56 is the wrong signature; the loop then sends the right signature 0x55 to WM_USER + 1, 2,
    // 3 and 6, and none of them may end the program.
    PostMessageA(vantor.MainWindow(), WM_USER, 0x56, 0);
    for (UINT offset : {1u, 2u, 3u, 6u}) PostMessageA(vantor.MainWindow(), WM_USER + offset, 0x55, 0);
    ExpectStillRunning(vantor);
}

TEST(Vantor, SystemCloseOfTheApplicationWindowDoesNotEndIt) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    HWND app = vantor.ApplicationWindow();
    ASSERT_NE(app, nullptr);
    // SC_CLOSE arrives twice, once queued and once sent directly with a 5000 ms timeout, so both
    // delivery paths are covered; the send's result is not checked.
    PostMessageA(app, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(app, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_BLOCK, 5000, &result);
    ExpectStillRunning(vantor);
}

// Exit codes of the button tool: 0 for a command that succeeds, 1 for close with no program
// running, 2 for an unknown command.
TEST(Vantor, ButtonToolPressesAndClosesTheProgram) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    const std::string tool = "\"" + TestExeFolder() + "vdbutton.exe\"";
    EXPECT_EQ(RunTool(tool + " press"), 0);
    EXPECT_EQ(RunTool(tool + " broadcast 0x2355 0"), 0);
    // "TaskbarCreated" is the registered message the shell broadcasts to every top-level window
    // when the taskbar is recreated; the program must survive it.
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

// A copy of the program in a folder of its own, with the board's interface DLL it links and,
// when asked, the PNG reader and the images beside it.
class ProgramCopy {
public:
    // The folder name is fixed under the temp path. CreateDirectoryA's result is not checked, so a
    // folder left over from an earlier run is reused.
    explicit ProgramCopy(bool withImages) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "vantor-copy\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        for (const char* file : {"Vantor.exe", "VdAcpi.dll", "VdAcpiBoard.txt", "imgrw.dll"})
            if (withImages || std::string(file) != "imgrw.dll") Copy(file);
        if (!withImages) return;
        CreateDirectoryA((m_folder + "Resource").c_str(), nullptr);
        // The images are listed from the test executable's own Resource folder, and each is copied
        // under the same name.
        for (const std::string& image : Images(TestExeFolder())) Copy("Resource\\" + image);
    }
    // Images are listed from the copy itself, so files a test replaced or wrote are removed as
    // well. Files go before their folders, because RemoveDirectoryA only removes an empty folder.
    ~ProgramCopy() {
        for (const std::string& image : Images(m_folder)) DeleteFileA((m_folder + "Resource\\" + image).c_str());
        RemoveDirectoryA((m_folder + "Resource").c_str());
        for (const char* file : {"Vantor.exe", "VdAcpi.dll", "VdAcpiBoard.txt", "imgrw.dll"}) DeleteFileA((m_folder + file).c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    const std::string& Folder() const { return m_folder; }
    std::string Image(const std::string& name) const { return m_folder + "Resource\\" + name; }

private:
    // FALSE lets CopyFileA overwrite a file left over from an earlier run.
    void Copy(const std::string& file) const { CopyFileA((TestExeFolder() + file).c_str(), (m_folder + file).c_str(), FALSE); }
    // Only plain files are returned; directory entries, "." and ".." among them, are skipped. A
    // missing folder yields an empty list.
    static std::vector<std::string> Images(const std::string& folder) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        const HANDLE search = FindFirstFileA((folder + "Resource\\*.*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

    std::string m_folder;
};

// The program's error box: its text, then OK ends the program with exit code 0.
std::string ErrorBoxText(const VantorProcess& vantor) {
    HWND box = vantor.WaitForMessageBox();
    if (box == nullptr) return "no message box";
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Vantor");
    const std::string text = VantorProcess::MessageBoxText(box);
    // IDOK is posted as WM_COMMAND, just as pressing OK would send it.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    DWORD code = 1;
    EXPECT_TRUE(vantor.WaitForExit(5000, &code));
    EXPECT_EQ(code, 0u);
    return text;
}

TEST(Vantor, MissingTrayImageEndsInTheExceptionBox) {
    // Without images the tray icon is missing, so the box must appear before any main window
    // exists.
    ProgramCopy copy(false);
    VantorProcess vantor(copy.Folder(), VantorProcess::Wait::No);
    ASSERT_NE(vantor.WaitForMessageBox(), nullptr);
    EXPECT_EQ(FindWindowA("TMainForm", "Vantor"), nullptr);
    const std::string text = ErrorBoxText(vantor);
    EXPECT_NE(text.find("Z_Button.ico"), std::string::npos) << text;
}

// A display image that is missing, does not decode or has a size the layout cannot use ends the
// start in the error box naming it, never in a crash.
TEST(Vantor, DamagedDisplayImageEndsInTheErrorBoxNamingIt) {
    // This PNG decodes correctly and only its size is wrong: 8 x 8 pixels with 4 bytes each, every
    // byte 200.
    const pngtest::Bytes eightByEight = pngtest::Build({8, 8, 8, 6, pngtest::Bytes(8 * 8 * 4, 200), {}, {}});
    const struct {
        const char* image;
        std::string replacement;  // the file's new bytes; empty: the file is removed
        const char* says;
    } cases[] = {
        {"warning.png", "not a PNG at all", "cannot be read"},
        {"warning.png", std::string(eightByEight.begin(), eightByEight.end()), "is 8 x 8 pixels; it must be at least 263 x 281"},
        {"turbo_on.png", std::string(eightByEight.begin(), eightByEight.end()), "is 8 x 8 pixels; it must be 326 x 300"},
        {"turbo_mode.png", "\x89PNG\r\n\x1a\n cut short", "cannot be read"},
        {"turbo_off.png", "", "Cannot open file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.image) + ": " + c.says);
        // Each case gets a fresh copy, so one case's damage never carries into the next.
        ProgramCopy copy(true);
        const std::string path = copy.Image(c.image);
        // The file is deleted first, so an empty replacement leaves it missing and any other
        // replacement is written over nothing.
        DeleteFileA(path.c_str());
        if (!c.replacement.empty()) std::ofstream(path, std::ios::binary) << c.replacement;
        VantorProcess vantor(copy.Folder(), VantorProcess::Wait::No);
        const std::string text = ErrorBoxText(vantor);
        // The message must carry the full path inside the copy, not only the file name.
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
    }
}

}  // namespace
