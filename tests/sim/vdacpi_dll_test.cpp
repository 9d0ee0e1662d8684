// The VdAcpi.dll stand-in as both deliverables meet it: exports by ordinal, the board file, the
// state shared across processes and the journal.
#include <gtest/gtest.h>

#include "component/Handles.h"
#include "kiln/veld/Source/VdAcpiExports.h"
#include "sim/AcpiPackage.h"
#include "support/WineBoard.h"

namespace {

// Board used by most tests. An item line gives an id, a name, and choices as base, step and count,
// with index as the current choice. For example, Vcore (base 1100, step 5, index 1) lists as
// "1.105". The preset line ties choice 1 of Preset to Vcore=3 and DRAM=2. The fault lines make
// NB's read, write and info calls fail, and make group 5 fail.
const char* const kBoard = R"(
item 0x030600F0 "Entry" base=0 step=1 count=2 index=0
item 0x03000013 "Ratio" base=6 step=1 count=10 index=4 entries=0x030600F0
item 0x03020012 "Vcore" base=1100 step=5 count=4 index=1
item 0x03020032 "DRAM" base=1800 step=20 count=4 index=0
item 0x03020015 "NB" base=1100 step=25 count=4 index=0
item 0x05080002 "Preset" choice="Normal" choice="Turbo"
preset 0x05080002 1 0x03020012=3 0x03020032=2
fault read 0x03020015
fault write 0x03020015
fault info 0x03020015
fault group 5
)";

// Expects bit 0 of the export's result to be set. If the call never writes the output, 0xDEAD
// comes back and shows up in the failed comparison.
uint32_t Read(uint32_t id) {
    uint32_t value = 0xDEAD;
    EXPECT_EQ(AcpiGetItemValue(id, &value) & 1, 1) << std::hex << id;
    return value;
}

// Collects a group's item ids from the package AcpiGetGroupInfo fills into a 4096-byte buffer,
// taking each element's data as an integer. A refused call gives an empty list, which the
// broken-board and faulted-group checks rely on.
std::vector<uint32_t> GroupIds(uint32_t group) {
    std::vector<uint8_t> buffer(4096);
    uint32_t size = 4096;
    std::vector<uint32_t> ids;
    if (!AcpiGetGroupInfo(group, buffer.data(), &size)) return ids;
    const void* e = AcpiFirstElement(buffer.data());
    for (uint32_t i = 0; i < AcpiElementCount(buffer.data()); ++i, e = AcpiNextElement(e))
        ids.push_back(acpipkg::DataAsInt(AcpiElementData(e)));
    return ids;
}

// Runs vdboard.exe (beside this test) and waits for it; its exit code. With `output`, its
// standard output goes to that file.
DWORD RunClient(const std::string& arguments, HANDLE* running = nullptr, const std::string& output = "") {
    std::string command = "vdboard.exe " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // The handle is inheritable so the child can write to it as standard output. Inheritance is
    // switched on in CreateProcessA only when an output file is given.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    UniqueHandle out;
    if (!output.empty()) {
        // CREATE_ALWAYS truncates, so each run's output replaces the last one at the same path.
        out.reset(CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr));
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out.get();
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, !output.empty(), 0, nullptr, nullptr, &startup, &process))
        return 0xFFFF;
    CloseHandle(process.hThread);
    // With `running`, the caller owns the process handle and must wait on it and close it. The 0
    // returned then is not an exit code.
    if (running) {
        *running = process.hProcess;
        return 0;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

// The ten listed ordinals must resolve, the gaps 4, 8, 12 and 14 must not, and no export may be
// found by name.
TEST(VdAcpiDllTest, ExportsTheTenOrdinalsAndNoNames) {
    HMODULE dll = LoadLibraryA("VdAcpi.dll");
    ASSERT_NE(dll, nullptr);
    for (WORD ordinal : {1, 2, 3, 5, 6, 7, 9, 10, 11, 13})
        EXPECT_NE(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
    for (WORD ordinal : {4, 8, 12, 14}) EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
    for (const char* name : {"AcpiInitialize", "AcpiGetItemValue", "AcpiGetChoiceItems"}) EXPECT_EQ(GetProcAddress(dll, name), nullptr) << name;
    FreeLibrary(dll);
}

// With VDACPI_BOARD removed, AcpiInitialize must find and accept the board file next to the DLL.
TEST(VdAcpiDllTest, WithoutEnvironmentTheBoardBesideTheDllIsUsed) {
    SetEnvironmentVariableA("VDACPI_BOARD", nullptr);
    EXPECT_EQ(AcpiInitialize(), 1);
    const std::vector<uint32_t> group3 = GroupIds(3);
    EXPECT_EQ(group3.front(), 0x03010011u);
    EXPECT_EQ(GroupIds(0x0B), std::vector<uint32_t>{0x0B060001});
}

// Two cases: a board whose index 9 lies beyond its four choices, and a board file deleted before
// initialising (the nullptr text). Both must fail initialisation and the group, read and write
// calls after it.
TEST(VdAcpiDllTest, AnUnreadableOrBrokenBoardFailsEveryCall) {
    for (const char* text : std::initializer_list<const char*>{"item 0x03020012 \"V\" count=4 index=9\n", nullptr}) {
        BoardFiles files(text ? text : "");
        if (!text) DeleteFileA(files.BoardPath().c_str());
        EXPECT_EQ(AcpiInitialize(), 0);
        EXPECT_TRUE(GroupIds(3).empty());
        uint32_t value = 0;
        EXPECT_EQ(AcpiGetItemValue(0x03020012, &value), 0);
        EXPECT_EQ(AcpiSetItemValue(0x03020012, 1, 2), 0);
    }
}

TEST(VdAcpiDllTest, WritesAreCheckedKeptInTheStateFileAndJournaled) {
    BoardFiles files(kBoard);
    // Vcore has count 4, so choice 3 is taken and choice 4 refused.
    EXPECT_EQ(AcpiSetItemValue(0x03020012, 3, 2), 1);
    EXPECT_EQ(AcpiSetItemValue(0x03020012, 4, 2), 0);  // beyond the choices
    EXPECT_EQ(AcpiSetItemValue(0x03020015, 1, 2), 0);  // fails on purpose
    EXPECT_EQ(AcpiSetItemValue(0x030600F0, 1, 1), 1);
    EXPECT_EQ(AcpiSetItemValue(0x03000013, 7, 2), 1);
    EXPECT_EQ(Read(0x03020012), 3u);
    EXPECT_EQ(Read(0x03000013), 7u);
    uint32_t value = 0;
    EXPECT_EQ(AcpiGetItemValue(0x03020015, &value), 0);  // fails on purpose
    // A null output pointer is refused.
    EXPECT_EQ(AcpiGetItemValue(0x03020012, nullptr), 0);
    // Every attempt is journaled, refused ones included, with false and 0 as their last two
    // fields. Wrote builds the accepted form, and each entry carries the writer's pid.
    const std::vector<JournalEntry> expected = {Wrote(0x03020012, 3), {0x03020012, 4, 2, false, 0}, {0x03020015, 1, 2, false, 0},
                                                Wrote(0x030600F0, 1, 1), Wrote(0x03000013, 7)};
    EXPECT_EQ(files.Journal(), expected);
    for (const JournalEntry& e : files.Journal()) EXPECT_EQ(e.pid, GetCurrentProcessId());
    // The state file keeps one line per written item, as the two finds below expect.
    const std::string state = ReadTextFile(files.StatePath());
    EXPECT_NE(state.find("0x03020012 3\n"), std::string::npos) << state;
    EXPECT_NE(state.find("0x03000013 4 7\n"), std::string::npos) << state;
}

TEST(VdAcpiDllTest, RecordsGroupsAndPresetsFollowTheBoard) {
    BoardFiles files(kBoard);
    // Group 3 lists its items in board order; group 5 is failed by the board.
    EXPECT_EQ(GroupIds(3), (std::vector<uint32_t>{0x030600F0, 0x03000013, 0x03020012, 0x03020032, 0x03020015}));
    EXPECT_TRUE(GroupIds(5).empty());

    std::vector<uint8_t> record(4096);
    uint32_t size = 4096;
    const uint32_t vcore = 0x03020012, nb = 0x03020015;
    ASSERT_EQ(AcpiGetItemInfo(&vcore, record.data(), &size), 1);
    // A successful call shrinks size to the bytes the record used.
    EXPECT_LT(size, 4096u);
    // The record's first element is the item id and its second is its name.
    EXPECT_EQ(acpipkg::DataAsInt(AcpiElementData(AcpiFirstElement(record.data()))), vcore);
    EXPECT_STREQ(acpipkg::DataAsText(AcpiElementData(AcpiNextElement(AcpiFirstElement(record.data())))), "Vcore");
    size = 4096;
    EXPECT_EQ(AcpiGetItemInfo(&nb, record.data(), &size), 0);  // fails on purpose
    size = 8;
    EXPECT_EQ(AcpiGetItemInfo(&vcore, record.data(), &size), 0);  // buffer too small
    EXPECT_EQ(AcpiGetItemInfo(nullptr, record.data(), &size), 0);

    uint32_t words[16] = {};
    size = sizeof words;
    // Preset choice 1 yields six words: the first is not checked, then id/value pairs from the
    // preset line, then 0xFFFFFFFF. That is 24 bytes.
    ASSERT_EQ(AcpiGetChoiceItems(0x05080002, 1, words, &size), 1);
    EXPECT_EQ(size, 6 * 4u);
    EXPECT_EQ(std::vector<uint32_t>(words + 1, words + 6), (std::vector<uint32_t>{0x03020012, 3, 0x03020032, 2, 0xFFFFFFFF}));
    size = sizeof words;
    // Choice 0 has no preset line, so the call fails.
    EXPECT_EQ(AcpiGetChoiceItems(0x05080002, 0, words, &size), 0);
}

// The board tool walks a group and a preset with every ordinal, as the programs do.
TEST(VdAcpiDllTest, TheBoardToolListsGroupsAndPresets) {
    // Tuning is hidden and has no choices, so the tool prints an empty value and "(hidden)".
    BoardFiles files(kBoard + std::string("item 0x03070022 \"Tuning\" hidden index=1\n"));
    const std::string output = files.StatePath() + ".out";
    ASSERT_EQ(RunClient("list 3", nullptr, output), 0u);
    // NB's record cannot be fetched, so the walk stays on the previous record.
    EXPECT_EQ(ReadTextFile(output), "0x030600F0 0 \"0\" Entry\r\n"
                                    "0x03000013 4 \"10\" Ratio\r\n"
                                    "0x03020012 1 \"1.105\" Vcore\r\n"
                                    "0x03020032 0 \"1.80\" DRAM\r\n"
                                    "0x03020032 0 \"1.80\" DRAM\r\n"
                                    "0x03070022 1 \"\" Tuning (hidden)\r\n");
    ASSERT_EQ(RunClient("preset 1", nullptr, output), 0u);
    EXPECT_EQ(ReadTextFile(output), "0x03020012 3\r\n0x03020032 2\r\n");
    // A preset without a line, or a failed group, makes the tool exit with 1.
    EXPECT_EQ(RunClient("preset 0", nullptr, output), 1u);
    EXPECT_EQ(RunClient("list 5", nullptr, output), 1u);
    DeleteFileA(output.c_str());
}

TEST(VdAcpiDllTest, AnotherProcessSeesAndJournalsTheSameBoard) {
    BoardFiles files(kBoard);
    // DRAM is set to 3 here so the child has a known value to copy.
    ASSERT_EQ(AcpiSetItemValue(0x03020032, 3, 2), 1);
    ASSERT_EQ(RunClient("copy 0x03020032 0x03020012"), 0u);  // reads DRAM, writes it into Vcore
    EXPECT_EQ(Read(0x03020012), 3u);
    const std::vector<JournalEntry> journal = files.Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], Wrote(0x03020012, 3));
    // The second entry comes from the child, so one journal is shared across processes.
    EXPECT_NE(journal[1].pid, GetCurrentProcessId());
}

// Two processes change different items at the same time: no update of the shared state is lost.
TEST(VdAcpiDllTest, ConcurrentWritersLoseNoUpdate) {
    // Both clients start before either is waited on, so their 40 writes each overlap.
    BoardFiles files(kBoard);
    HANDLE a = nullptr, b = nullptr;
    RunClient("count 0x03020012 40", &a);
    RunClient("count 0x03020032 40", &b);
    // A failed start leaves its handle null.
    ASSERT_TRUE(a && b);
    for (HANDLE p : {a, b}) {
        WaitForSingleObject(p, INFINITE);
        DWORD code = 1;
        GetExitCodeProcess(p, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(p);
    }
    EXPECT_EQ(Read(0x03020012), 3u);
    EXPECT_EQ(Read(0x03020032), 3u);
    // 40 writes from each client; all 80 must reach the journal.
    EXPECT_EQ(files.Journal().size(), 80u);
}

}  // namespace
