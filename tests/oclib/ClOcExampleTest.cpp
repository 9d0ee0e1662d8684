// The SDK's example client, ClOcExample.exe, run as a user runs it, on the virtual board: its
// output, its exit codes, and what it changed on the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component/Handles.h"
#include "support/SysCtrlService.h"
#include "support/VirtualMachine.h"

#include "LibraryTestSupport.h"

namespace {

struct ExampleRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;  // standard output and error together, without carriage returns
};

// Runs the example from the test folder with the arguments and collects what it prints. The
// output goes to a file, read once the example has ended: a pipe would wait for every process
// that inherited its end, and Wine may start its desktop process meanwhile.
ExampleRun RunExample(const std::string& arguments) {
    ExampleRun run;
    static int serial = 0;  // a file another process still holds open is never reused
    const std::string outPath = TempPath("example-output-" + std::to_string(++serial) + ".txt");
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    const UniqueHandle output(CreateFileA(outPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!output) return run;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output.get();
    PROCESS_INFORMATION process = {};
    std::string command = "\"" + TestProgramFolder() + "ClOcExample.exe\" " + arguments;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return run;
    const UniqueHandle processHandle(process.hProcess), thread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    SetFilePointer(output.get(), 0, nullptr, FILE_BEGIN);
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(output.get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
        for (DWORD i = 0; i < got; ++i)
            if (chunk[i] != '\r') run.out += chunk[i];
    return run;
}

const std::string kDefaultList =
    "item   name                index  value        range                 step       choices\n"
    "fsb    FSB Frequency         100  200.00 MHz   100.00 - 500.00 MHz   1.00 MHz       401\n"
    "dram   DRAM Voltage            0  1.800 V      1.800 - 2.400 V       0.020 V         31\n"
    "vcore  CPU Core Voltage       25  1.225 V      1.100 - 1.500 V       0.005 V         81\n"
    "nb     NB Core Voltage         2  1.150 V      1.100 - 1.500 V       0.025 V         17\n";

struct ExampleCase {
    std::string arguments;
    DWORD exitCode;
    std::string out;
    uint32_t dram;  // the DRAM voltage index afterwards
    size_t requests;  // notices the service received
};

class ClOcExampleOnTheBoard : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Ready()); }

    VirtualMachine machine;
    SysCtrlService service;
};

// In order, on one board: each case starts where the one before it left the board.
TEST_F(ClOcExampleOnTheBoard, CommandsPrintExitAndChangeTheBoardAsDocumented) {
    const std::string usage =
        "usage: ClOcExample list | get ITEM | set ITEM INDEX | save FILE | load FILE | frugal\n"
        "       ITEM: fsb, dram, vcore or nb\n";
    const ExampleCase cases[] = {
        {"list", 0, kDefaultList, 0, 0},
        {"get vcore", 0, "CPU Core Voltage: index 25, 1.225 V\n", 0, 0},
        {"set dram 5", 0, "DRAM Voltage: set to index 5, 1.900 V\n", 5, 1},
        {"set dram 5", 0, "DRAM Voltage: index 5, 1.900 V, is already in force\n", 5, 1},
        {"get dram", 0, "DRAM Voltage: index 5, 1.900 V\n", 5, 1},
        {"set dram 31", 1, "DRAM Voltage: index 31 is out of range 0 to 30\n", 5, 1},
        {"set dram -1", 1, "\"-1\" is not an index\n", 5, 1},
        {"set dram 2x", 1, "\"2x\" is not an index\n", 5, 1},
        {"get ram", 1, "unknown item \"ram\": use fsb, dram, vcore or nb\n", 5, 1},
        {"", 1, usage, 5, 1},
        {"set dram", 1, usage, 5, 1},
        {"frugal", 0, "Frugal mode: off\n", 5, 1},
    };
    for (const ExampleCase& c : cases) {
        const ExampleRun run = RunExample(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
        EXPECT_EQ(BoardValue(0x03020032), c.dram) << c.arguments;
        EXPECT_EQ(service.Requests().size(), c.requests) << c.arguments;
    }
}

TEST_F(ClOcExampleOnTheBoard, SavesAndLoadsProfiles) {
    const std::string path = TempPath("example.oc");
    const std::string missing = TempPath("missing.oc");
    ExampleRun run = RunExample("save \"" + path + "\"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "saved the current settings to " + path + "\n");
    EXPECT_EQ(ProfilePairs(path).size(), 12u);  // nine visible items, the ratio with four entries

    ASSERT_EQ(RunExample("set nb 9").exitCode, 0u);
    run = RunExample("load \"" + path + "\"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.out, "loaded " + path + "\n");
    EXPECT_EQ(BoardValue(0x03020015), 2u);

    run = RunExample("load \"" + missing + "\"");
    EXPECT_EQ(run.exitCode, 4u);
    EXPECT_EQ(run.out, missing + ": not a profile of this board, nothing was loaded\n");
    EXPECT_EQ(GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    run = RunExample("save \"" + TempPath("no-such-folder\\p.oc") + "\"");
    EXPECT_EQ(run.exitCode, 4u);
    DeleteFileA(path.c_str());
}

struct MissingCase {
    const char* what;
    std::string board;
    std::string message;
};

TEST(ClOcExample, AMissingOrUnreadableItemEndsWithExitCodeTwo) {
    const MissingCase cases[] = {
        {"unreadable", DefaultBoardText() + "fault read 0x03020032\n", "DRAM Voltage: the index in force cannot be read\n"},
        {"hidden", Replaced(DefaultBoardText(), "\"DRAM Voltage\"", "\"DRAM Voltage\" hidden"), "the board has no dram item\n"},
    };
    std::string others = kDefaultList;
    others.erase(others.find("dram "), others.find("vcore ") - others.find("dram "));
    for (const MissingCase& c : cases) {
        VirtualMachine machine(c.board);
        ExampleRun run = RunExample("get dram");
        EXPECT_EQ(run.exitCode, 2u) << c.what;
        EXPECT_EQ(run.out, c.message) << c.what;
        // The list goes on with the other items; the message may come before or after them.
        run = RunExample("list");
        EXPECT_EQ(run.exitCode, 2u) << c.what;
        const size_t at = run.out.find(c.message);
        ASSERT_NE(at, std::string::npos) << c.what << ": " << run.out;
        EXPECT_EQ(run.out.erase(at, c.message.size()), others) << c.what;
    }
}

}  // namespace
