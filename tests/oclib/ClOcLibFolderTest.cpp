// Which VdAcpi.dll ClOcLib.dll talks to: a caller in folder A loads B\ClOcLib.dll while its
// current folder is C. Each folder's copy of the board stand-in reads the board file beside it,
// and the boards differ in the DRAM voltage index, so the caller's answer names the copy in use.
#include <gtest/gtest.h>

#include <string>

#include "component/Handles.h"
#include "support/VirtualMachine.h"

#include "LibraryTestSupport.h"

namespace {

class Folders {
public:
    Folders() : m_root(TempPath("folders")) {
        CreateDirectoryA(m_root.c_str(), nullptr);
        for (const char* name : {"A", "B", "C"}) CreateDirectoryA(Path(name).c_str(), nullptr);
    }
    ~Folders() {
        for (const char* name : {"A", "B", "C"}) {
            for (const char* file : {"cloclib_probe.exe", "ClOcLib.dll", "VdAcpi.dll", "VdAcpiBoard.txt", "VdAcpiBoard.state",
                                     "VdAcpiBoard.state.journal"})
                DeleteFileA((Path(name) + "\\" + file).c_str());
            RemoveDirectoryA(Path(name).c_str());
        }
        RemoveDirectoryA(m_root.c_str());
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    std::string Path(const std::string& folder) const { return m_root + "\\" + folder; }
    // A file of the test folder into one of ours.
    void Copy(const char* file, const char* folder) const {
        EXPECT_TRUE(CopyFileA((TestProgramFolder() + file).c_str(), (Path(folder) + "\\" + file).c_str(), FALSE)) << file;
    }
    // The board stand-in and a board whose DRAM voltage index is the given one.
    void PutBoard(const char* folder, int dramIndex) const {
        Copy("VdAcpi.dll", folder);
        std::ofstream(Path(folder) + "\\VdAcpiBoard.txt", std::ios::binary)
            << Replaced(DefaultBoardText(), "\"DRAM Voltage\"        base=1800 step=20 count=31 index=0",
                        "\"DRAM Voltage\"        base=1800 step=20 count=31 index=" + std::to_string(dramIndex));
    }
    // The probe's exit code: 100 + the DRAM index it read, 1 when ClOcLib.dll did not load.
    DWORD Probe() const {
        std::string command = "\"" + Path("A") + "\\cloclib_probe.exe\" \"" + Path("B") + "\\ClOcLib.dll\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, Path("C").c_str(), &startup, &process))
            return 0xFFFFFFFF;
        const UniqueHandle processHandle(process.hProcess), thread(process.hThread);
        DWORD code = 0xFFFFFFFF;
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
        else TerminateProcess(process.hProcess, 0xFFFFFFFF);
        return code;
    }

private:
    std::string m_root;
};

TEST(ClOcLibFolder, UsesTheVdAcpiBesideItselfWhateverTheCallersFolders) {
    // The board files are found beside each copy of the stand-in, not through the test's settings.
    SetEnvironmentVariableA("VDACPI_BOARD", nullptr);
    SetEnvironmentVariableA("VDACPI_STATE", nullptr);
    Folders folders;
    folders.Copy("cloclib_probe.exe", "A");
    folders.Copy("ClOcLib.dll", "B");
    folders.PutBoard("B", 4);
    folders.PutBoard("C", 7);  // planted in the caller's current folder

    EXPECT_EQ(folders.Probe(), 104u) << "the library's own copy, not the current folder's";
    ASSERT_TRUE(DeleteFileA((folders.Path("C") + "\\VdAcpi.dll").c_str()));
    EXPECT_EQ(folders.Probe(), 104u) << "and without one in the current folder";
    ASSERT_TRUE(DeleteFileA((folders.Path("B") + "\\VdAcpi.dll").c_str()));
    folders.PutBoard("C", 7);
    EXPECT_EQ(folders.Probe(), 1u) << "none beside the library: it does not load, whatever the current folder holds";
}

}  // namespace
