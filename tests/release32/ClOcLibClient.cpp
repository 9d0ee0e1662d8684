// A 32-bit client of ClOcLib.dll as the archive's users build one: the SDK's header and MinGW
// import library, every one of the 15 exports called, on a fresh virtual board of its own.
// Each call's stack pointer is compared before and after: an export that pops more or fewer
// argument bytes than the header's convention says shows here, and only on 32-bit Windows.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ClOcLib.h"
#include "release32/Smoke.h"
#include "support/BroadcastRecorder.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/WineBoard.h"

namespace {

// The stack pointer after the statement is where it was before; the file is built without
// optimisation, so the caller's own argument pushes are undone within the statement.
#define BALANCED(statement)                                                  \
    do {                                                                     \
        uintptr_t before_ = 0, after_ = 0;                                   \
        __asm__ volatile("mov %%esp, %0" : "=r"(before_));                   \
        statement;                                                           \
        __asm__ volatile("mov %%esp, %0" : "=r"(after_));                    \
        SMOKE_CHECK_EQ(int(after_ - before_), 0);                            \
    } while (0)

constexpr uint32_t kFsbId = 0x03010011, kDramId = 0x03020032;
const std::pair<WPARAM, LPARAM> kOcChanged = {0x2355, 0};
const std::string kTurboRequest = "request 16 80000000 00000000 00000000 00000000";

struct Item {
    const char* key;
    int32_t(CLOCLIB_API* query)(ClOcItemInfo*);
    int32_t(CLOCLIB_API* get)(uint32_t*);
    int32_t(CLOCLIB_API* set)(uint32_t);
    ClOcItemInfo info;  // the default board's
    uint32_t index;     // at power-on
};

const Item kItems[] = {
    {"fsb", ClOcQueryFsbFrquencyInfo, ClOcGetFsbFrquency, ClOcSetFsbFrquency, {"FSB Frequency", 10000, 100, 100, 100, 401}, 100},
    {"dram", ClOcQueryDramVoltInfo, ClOcGetDramVolt, ClOcSetDramVolt, {"DRAM Voltage", 1800, 1000, 20, 1000, 31}, 0},
    {"vcore", ClOcQueryVcoreVoltInfo, ClOcGetVcoreVolt, ClOcSetVcoreVolt, {"CPU Core Voltage", 1100, 1000, 5, 1000, 81}, 25},
    {"nb", ClOcQueryNbCoreVoltInfo, ClOcGetNbCoreVolt, ClOcSetNbCoreVolt, {"NB Core Voltage", 1100, 1000, 25, 1000, 17}, 2},
};
const Item& kDram = kItems[1];

// The board of this run, its service and what the machine's windows hear.
struct Machine {
    BoardFiles board{DefaultBoardText()};
    SysCtrlService service;
    BroadcastRecorder broadcasts;
};
Machine* g_machine = nullptr;

std::string TempFile(const char* name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "cloclib32-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

uint32_t IndexInForce(const Item& item) {
    uint32_t index = 0xDEADBEEF;
    int32_t result = 0;
    BALANCED(result = item.get(&index));
    SMOKE_CHECK_EQ(result, 1);
    return index;
}

uint32_t Word(const std::string& bytes, size_t at) {
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

// The (id, index) pairs of a profile file, after its "VDOC" header with version 1 and its count.
std::vector<std::pair<uint32_t, uint32_t>> ProfilePairs(const std::string& path) {
    const std::string bytes = ReadTextFile(path);
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if (!SMOKE_CHECK(bytes.size() >= 12 && bytes.compare(0, 4, "VDOC") == 0 && Word(bytes, 4) == 1)) return pairs;
    if (!SMOKE_CHECK_EQ(bytes.size(), 12 + 8 * size_t(Word(bytes, 8)))) return pairs;
    for (size_t at = 12; at < bytes.size(); at += 8) pairs.emplace_back(Word(bytes, at), Word(bytes, at + 4));
    return pairs;
}

void QueryGivesTheBoardsItems() {
    for (const Item& item : kItems) {
        ClOcItemInfo info;
        std::memset(&info, 0xCC, sizeof info);
        int32_t result = 0;
        BALANCED(result = item.query(&info));
        SMOKE_CHECK_EQ(result, 1);
        SMOKE_CHECK_EQ(std::string(info.name), std::string(item.info.name));
        SMOKE_CHECK_EQ(std::memcmp(&info, &item.info, sizeof info), 0);
        std::printf("  %-5s %-17s %d/%d step %d/%d, %u choices\n", item.key, info.name, int(info.minNumerator), int(info.minDenominator),
                    int(info.stepNumerator), int(info.stepDenominator), unsigned(info.indexCount));
    }
    SMOKE_CHECK(g_machine->broadcasts.Received(50).empty());
}

void GetReadsThePowerOnIndexes() {
    for (const Item& item : kItems) SMOKE_CHECK_EQ(IndexInForce(item), item.index);
}

// A set writes, reads back, tells the service and broadcasts; the same index again and an index
// beyond the choices change nothing and say so.
void SetIsReadBackAndHeard() {
    Machine& m = *g_machine;
    m.broadcasts.Clear();
    int32_t result = 0;
    BALANCED(result = ClOcSetDramVolt(5));
    SMOKE_CHECK_EQ(result, 1);
    SMOKE_CHECK_EQ(IndexInForce(kDram), 5u);
    SMOKE_CHECK_EQ(m.board.Journal(), std::vector<JournalEntry>{Wrote(kDramId, 5)});
    SMOKE_CHECK_EQ(m.broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged}));
    SMOKE_CHECK_EQ(m.service.Requests(), std::vector<std::string>{kTurboRequest});
    m.broadcasts.Clear();
    BALANCED(result = ClOcSetDramVolt(5));
    SMOKE_CHECK_EQ(result, 0);
    BALANCED(result = ClOcSetDramVolt(31));
    SMOKE_CHECK_EQ(result, 0);
    SMOKE_CHECK_EQ(IndexInForce(kDram), 5u);
    SMOKE_CHECK(m.broadcasts.Received().empty());
    SMOKE_CHECK_EQ(m.service.Requests().size(), 1u);
    for (const Item& item : kItems) {  // each setter in turn, and back
        const uint32_t other = item.index + 1;
        BALANCED(result = item.set(other));
        SMOKE_CHECK_EQ(result, 1);
        SMOKE_CHECK_EQ(IndexInForce(item), other);
        BALANCED(result = item.set(item.index));
        SMOKE_CHECK_EQ(result, 1);
    }
}

// Saved with the DRAM voltage at 5, changed, loaded: the saved settings are back and announced.
void SaveAndLoadBringTheSettingsBack() {
    Machine& m = *g_machine;
    const std::string path = TempFile("saved.oc");
    int32_t result = 0;
    BALANCED(result = ClOcSetDramVolt(5));
    BALANCED(result = ClOcSaveCurrentOcProfile(path.c_str()));
    SMOKE_CHECK_EQ(result, 1);
    const auto pairs = ProfilePairs(path);
    SMOKE_REQUIRE(!pairs.empty());
    SMOKE_CHECK(pairs.front() == std::make_pair(kFsbId, 100u));
    SMOKE_CHECK(std::find(pairs.begin(), pairs.end(), std::make_pair(kDramId, 5u)) != pairs.end());

    BALANCED(result = ClOcSetDramVolt(9));
    m.broadcasts.Clear();
    m.board.ClearJournal();
    BALANCED(result = ClOcLoadProfile(path.c_str()));
    SMOKE_CHECK_EQ(result, 1);
    SMOKE_CHECK_EQ(IndexInForce(kDram), 5u);
    SMOKE_CHECK_EQ(IndexInForce(kItems[0]), 100u);
    SMOKE_CHECK(!m.board.Journal().empty());
    SMOKE_CHECK_EQ(m.broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged}));
    DeleteFileA(path.c_str());
}

// A file that is no whole profile of the board loads nothing; a save where no file can be made fails.
void RefusedFilesChangeNothing() {
    Machine& m = *g_machine;
    const std::string path = TempFile("refused.oc");
    const std::string files[] = {std::string("VDOC\x01\x00", 6), std::string("XXXX\x01\0\0\0\0\0\0\0", 12),
                                 std::string("VDOC\x01\0\0\0\x01\0\0\0\x11\x00\x01\x03\xe7\x03\0\0", 20)};  // FSB index 999
    m.broadcasts.Clear();
    m.board.ClearJournal();
    int32_t result = 0;
    for (const std::string& bytes : files) {
        std::ofstream(path, std::ios::binary) << bytes;
        BALANCED(result = ClOcLoadProfile(path.c_str()));
        SMOKE_CHECK_EQ(result, 0);
    }
    DeleteFileA(path.c_str());
    BALANCED(result = ClOcLoadProfile(path.c_str()));
    SMOKE_CHECK_EQ(result, 0);
    SMOKE_CHECK(m.board.Journal().empty());
    SMOKE_CHECK(m.broadcasts.Received().empty());

    const std::string nowhere = TempFile("no-such-folder\\saved.oc");
    BALANCED(result = ClOcSaveCurrentOcProfile(nowhere.c_str()));
    SMOKE_CHECK_EQ(result, 0);
    SMOKE_CHECK_EQ(GetFileAttributesA(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
}

void FrugalModeIsOffOnTheDefaultBoard() {
    int32_t result = -1;
    BALANCED(result = ClOcIsFrugalMode());
    SMOKE_CHECK_EQ(result, 0);
}

// The export at an ordinal, as a function of the header's type.
template <typename Function>
Function ByOrdinal(HMODULE library, WORD ordinal) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
}

// Ordinals 1 to 15 reach the functions of the header's names in its order, and a call by
// ordinal keeps the stack as the named one does.
void OrdinalsReachTheNamedFunctions() {
    const char* const names[] = {"ClOcQueryFsbFrquencyInfo", "ClOcQueryDramVoltInfo", "ClOcQueryVcoreVoltInfo", "ClOcQueryNbCoreVoltInfo",
                                 "ClOcGetFsbFrquency",       "ClOcGetDramVolt",       "ClOcGetVcoreVolt",       "ClOcGetNbCoreVolt",
                                 "ClOcSetFsbFrquency",       "ClOcSetDramVolt",       "ClOcSetVcoreVolt",       "ClOcSetNbCoreVolt",
                                 "ClOcSaveCurrentOcProfile", "ClOcLoadProfile",       "ClOcIsFrugalMode"};
    const HMODULE library = GetModuleHandleA("ClOcLib.dll");
    SMOKE_REQUIRE(library != nullptr);
    for (WORD ordinal = 1; ordinal <= 15; ++ordinal) {
        const FARPROC byOrdinal = GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
        SMOKE_CHECK(byOrdinal != nullptr);
        SMOKE_CHECK_EQ(reinterpret_cast<void*>(byOrdinal), reinterpret_cast<void*>(GetProcAddress(library, names[ordinal - 1])));
    }
    SMOKE_CHECK_EQ(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(16))), static_cast<void*>(nullptr));

    const auto getDram = ByOrdinal<decltype(&ClOcGetDramVolt)>(library, 6);
    const auto setDram = ByOrdinal<decltype(&ClOcSetDramVolt)>(library, 10);
    const auto frugal = ByOrdinal<decltype(&ClOcIsFrugalMode)>(library, 15);
    SMOKE_REQUIRE(getDram != nullptr && setDram != nullptr && frugal != nullptr);
    int32_t result = 0;
    uint32_t index = 0xDEADBEEF;
    BALANCED(result = setDram(7));
    SMOKE_CHECK_EQ(result, 1);
    BALANCED(result = getDram(&index));
    SMOKE_CHECK_EQ(index, 7u);
    BALANCED(result = frugal());
    SMOKE_CHECK_EQ(result, 0);
}

}  // namespace

int main() {
    SetCurrentDirectoryA(TestExeFolder().c_str());  // the board file beside the program
    Machine machine;
    g_machine = &machine;
    // The service stand-in starts as slowly as every process under emulation.
    for (int i = 0; i < 600 && !WaitNamedPipeA("\\\\.\\PIPE\\VELD SYSTEM CONTROL PIPE", 1); ++i) Sleep(100);
    return smoke::RunScenarios("ClOcLib client (32-bit)", {
                                                              {"QueryGivesTheBoardsItems", QueryGivesTheBoardsItems},
                                                              {"GetReadsThePowerOnIndexes", GetReadsThePowerOnIndexes},
                                                              {"SetIsReadBackAndHeard", SetIsReadBackAndHeard},
                                                              {"SaveAndLoadBringTheSettingsBack", SaveAndLoadBringTheSettingsBack},
                                                              {"RefusedFilesChangeNothing", RefusedFilesChangeNothing},
                                                              {"FrugalModeIsOffOnTheDefaultBoard", FrugalModeIsOffOnTheDefaultBoard},
                                                              {"OrdinalsReachTheNamedFunctions", OrdinalsReachTheNamedFunctions},
                                                          });
}
