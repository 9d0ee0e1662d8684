// ClOcLib.dll as its callers use it: loaded with LoadLibrary and called through its export names
// and through its ordinals, against the virtual board, the real service stand-in and its log,
// and a window that receives the broadcasts. Each test loads the library afresh, so its item
// set is built from that test's board.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "component/Handles.h"
#include "oclib/ClOcLib.h"
#include "support/BroadcastRecorder.h"
#include "support/MessageBoxCatcher.h"
#include "support/SysCtrlService.h"
#include "support/VirtualMachine.h"

#include "LibraryTestSupport.h"
#include "support/ExposedFiles.h"
#include "support/ProfileCases.h"

namespace {

enum class Access { ByName, ByOrdinal };

// Position i in this table is reached as ordinal i + 1. The groups run query (0-3), get (4-7) and
// set (8-11) in the kItems order, then save, load and Frugal mode (12-14). The names must match
// the exports exactly, spelling included, because GetProcAddress compares them as they stand.
const char* const kExportNames[15] = {
    "ClOcQueryFsbFrquencyInfo", "ClOcQueryDramVoltInfo", "ClOcQueryVcoreVoltInfo", "ClOcQueryNbCoreVoltInfo",
    "ClOcGetFsbFrquency",       "ClOcGetDramVolt",       "ClOcGetVcoreVolt",       "ClOcGetNbCoreVolt",
    "ClOcSetFsbFrquency",       "ClOcSetDramVolt",       "ClOcSetVcoreVolt",       "ClOcSetNbCoreVolt",
    "ClOcSaveCurrentOcProfile", "ClOcLoadProfile",       "ClOcIsFrugalMode"};

// The four items in the exports' order (FSB, DRAM, CPU core, north bridge).
struct Item {
    // Used only in failure messages.
    const char* name;
    // The board item id, read back with BoardValue and written with AcpiSetItemValue.
    uint32_t id;
};
// The order must match ItemIndex, because ClOcLibrary adds an ItemIndex to a group's first export
// to pick the item's function.
const Item kItems[4] = {{"FSB Frequency", 0x03010011},
                        {"DRAM Voltage", 0x03020032},
                        {"CPU Core Voltage", 0x03020012},
                        {"NB Core Voltage", 0x03020015}};
// These values are both positions in kItems and offsets within each four-export group.
enum ItemIndex { kFsb, kDram, kVcore, kNbCore };

// These items have no export of their own: a ratio item whose entry is picked by writing the
// selector item, and the item IsFrugalMode reads.
constexpr uint32_t kRatioId = 0x03000013, kSelectorId = 0x030600F0, kFrugalId = 0x0B060001;
// The wParam and lParam that every successful set or load broadcasts, compared against what
// BroadcastRecorder saw.
const std::pair<WPARAM, LPARAM> kOcChanged = {0x2355, 0};

// ClOcLib.dll, loaded for the life of the object, with its functions found one way or the other.
class ClOcLibrary {
public:
    using Query = int32_t(WINAPI*)(ClOcItemInfo*);
    using Get = int32_t(WINAPI*)(uint32_t*);
    using Set = int32_t(WINAPI*)(uint32_t);
    using PathCall = int32_t(WINAPI*)(const char*);
    using Frugal = int32_t(WINAPI*)();

    // The library is loaded by bare name and freed with the object, so each new instance builds
    // its item set from whatever board exists at that moment.
    explicit ClOcLibrary(Access access) : m_dll(LoadLibraryA("ClOcLib.dll")), m_access(access) {}

    // True only when the module loaded and all 15 exports resolve in this object's access mode.
    // The fixtures assert it, so the As<> calls below never call through a null pointer.
    bool Loaded() const {
        if (!m_dll) return false;
        for (int i = 0; i < 15; ++i)
            if (!Export(i)) return false;
        return true;
    }
    // For example, i = 5 asks for ClOcGetDramVolt by name or for ordinal 6.
    FARPROC Export(int i) const {
        return GetProcAddress(m_dll.get(), m_access == Access::ByName ? kExportNames[i] : MAKEINTRESOURCEA(i + 1));
    }
    // Query exports sit at 0-3, so the item index is the export index.
    int32_t QueryInfo(int item, ClOcItemInfo* info) const { return As<Query>(item)(info); }
    // Gets start at export 4: kDram (1) calls export 5, ClOcGetDramVolt.
    int32_t GetIndex(int item, uint32_t* index) const { return As<Get>(4 + item)(index); }
    // Sets start at export 8: kNbCore (3) calls export 11, ClOcSetNbCoreVolt.
    int32_t SetIndex(int item, uint32_t index) const { return As<Set>(8 + item)(index); }
    int32_t Save(const char* path) const { return As<PathCall>(12)(path); }
    int32_t Load(const char* path) const { return As<PathCall>(13)(path); }
    int32_t IsFrugalMode() const { return As<Frugal>(14)(); }

private:
    // F is chosen by the caller and is not checked. A call through the result is only defined when
    // the export really has that signature.
    template <typename F>
    F As(int i) const {
        // Casting through void* turns the untyped FARPROC into the wanted function pointer type.
        return reinterpret_cast<F>(reinterpret_cast<void*>(Export(i)));
    }

    UniqueModule m_dll;
    Access m_access;
};

// Gives each parameterized test a readable suffix in place of the parameter's number.
std::string AccessName(const ::testing::TestParamInfo<Access>& info) {
    return info.param == Access::ByName ? "ByName" : "ByOrdinal";
}

// One library on one board, with the service running and a window that sees the broadcasts.
class ClOcLibOnTheBoard : public ::testing::TestWithParam<Access> {
protected:
    // Members are built in declaration order: the board exists before the service starts and
    // before the library loads and builds its item set. Derived fixtures could pass another board
    // text here.
    explicit ClOcLibOnTheBoard(const std::string& board = DefaultBoardText()) : machine(board) {}

    void SetUp() override {
        // Every test body calls through As<>, so a missing export must stop the test here.
        ASSERT_TRUE(library.Loaded());
        ASSERT_TRUE(service.Ready());
        // Drops anything recorded before the body, so each test counts only the broadcasts its own
        // calls caused.
        broadcasts.Clear();
    }

    VirtualMachine machine;
    SysCtrlService service;
    BroadcastRecorder broadcasts;
    // Declared last, so it is loaded after the board is up and unloaded before the board and the
    // service go away.
    ClOcLibrary library{GetParam()};
};

// --- exports ----------------------------------------------------------------------------------

TEST(ClOcLibExports, EveryNameAndItsOrdinalReachTheSameFunction) {
    const UniqueModule dll(LoadLibraryA("ClOcLib.dll"));
    ASSERT_TRUE(dll);
    // Ordinal i + 1 must resolve to the very address of name i, not merely to a working function.
    for (int i = 0; i < 15; ++i) {
        const FARPROC byName = GetProcAddress(dll.get(), kExportNames[i]);
        EXPECT_NE(byName, nullptr) << kExportNames[i];
        EXPECT_EQ(byName, GetProcAddress(dll.get(), MAKEINTRESOURCEA(i + 1))) << kExportNames[i];
    }
    // Nothing at ordinal 16 confirms there are exactly 15 ordinals.
    EXPECT_EQ(GetProcAddress(dll.get(), MAKEINTRESOURCEA(16)), nullptr);
}

// --- query and get ------------------------------------------------------------------------------

struct InfoCase {
    int item;
    // Fields run name, minimum numerator and denominator, step numerator and denominator, then
    // index count.
    ClOcItemInfo info;
};

TEST_P(ClOcLibOnTheBoard, QueryGivesNameMinimumStepAndCountOfTheDefaultBoard) {
    // Each value is a fraction. FSB: 10000/100 = 100 MHz minimum, 100/100 = 1 MHz step, 401
    // choices. DRAM: 1800/1000 = 1.800 V minimum and 20/1000 = 0.020 V step.
    const InfoCase cases[] = {
        {kFsb, {"FSB Frequency", 10000, 100, 100, 100, 401}},
        {kDram, {"DRAM Voltage", 1800, 1000, 20, 1000, 31}},
        {kVcore, {"CPU Core Voltage", 1100, 1000, 5, 1000, 81}},
        {kNbCore, {"NB Core Voltage", 1100, 1000, 25, 1000, 17}},
    };
    for (const InfoCase& c : cases) {
        ClOcItemInfo info;
        // The 0xCC fill makes any byte the query leaves unwritten fail the memcmp. This includes
        // the name bytes after its terminator, which the expected record holds as zeros.
        std::memset(&info, 0xCC, sizeof info);
        ASSERT_EQ(library.QueryInfo(c.item, &info), 1) << c.info.name;
        EXPECT_EQ(std::memcmp(&info, &c.info, sizeof info), 0) << c.info.name << ": " << info.name << " " << info.minNumerator << "/"
                                                                << info.minDenominator << " step " << info.stepNumerator << "/"
                                                                << info.stepDenominator << " count " << info.indexCount;
    }
    // A query only reads, so no broadcast may follow it.
    EXPECT_TRUE(broadcasts.Received(50).empty());
}

TEST_P(ClOcLibOnTheBoard, GetReadsTheIndexInForce) {
    // Only DRAM is moved off the default board's indexes, so a GetIndex that returned the wrong
    // item's value would show.
    AcpiSetItemValue(kItems[kDram].id, 7, 2);
    // The default board's FSB, vcore and NB indexes, with DRAM at the 7 just written.
    const uint32_t expected[4] = {100, 7, 25, 2};
    for (int item = kFsb; item <= kNbCore; ++item) {
        // A sentinel that the library must overwrite on success.
        uint32_t index = 0xDEADBEEF;
        EXPECT_EQ(library.GetIndex(item, &index), 1) << kItems[item].name;
        EXPECT_EQ(index, expected[item]) << kItems[item].name;
    }
}

TEST_P(ClOcLibOnTheBoard, NullRecordAndNullIndexAreRefused) {
    for (int item = kFsb; item <= kNbCore; ++item) {
        // Both calls must return 0 for a null pointer rather than dereference it.
        EXPECT_EQ(library.QueryInfo(item, nullptr), 0) << kItems[item].name;
        EXPECT_EQ(library.GetIndex(item, nullptr), 0) << kItems[item].name;
    }
}

// --- set ----------------------------------------------------------------------------------------

TEST_P(ClOcLibOnTheBoard, EachSuccessfulSetWritesOnceTellsTheServiceOnceAndBroadcastsOnce) {
    // Each index differs from the board's default (100, 0, 25, 2), so every set is a real change
    // that must be written.
    const uint32_t next[4] = {110, 5, 30, 3};
    std::vector<std::string> requests;
    for (int item = kFsb; item <= kNbCore; ++item) {
        // Cleared for each item, so the journal holds only this set's board traffic and must be
        // exactly one write.
        machine.ClearJournal();
        EXPECT_EQ(library.SetIndex(item, next[item]), 1) << kItems[item].name;
        EXPECT_EQ(BoardValue(kItems[item].id), next[item]);
        EXPECT_EQ(machine.Journal(), std::vector<JournalEntry>{Wrote(kItems[item].id, next[item])});
        // The service log keeps growing across the loop, so after the n-th set it must hold n
        // identical requests.
        requests.push_back(kTurboRequest);
        EXPECT_EQ(service.Requests(), requests) << kItems[item].name;
        EXPECT_EQ(broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged})) << kItems[item].name;
        // Cleared so the next item must produce its own single broadcast.
        broadcasts.Clear();
    }
}

struct UnwrittenCase {
    const char* what;
    uint32_t index;
    // The journal records the refused attempt, while ValueWrites stays empty in both cases.
    bool refusedWrite;  // the board saw a write and refused it
};

TEST_P(ClOcLibOnTheBoard, ASetThatWritesNothingNewSendsNothing) {
    // DRAM starts at index 0, so the first set changes nothing. Index 31 equals the count of 31,
    // one past the last valid index 30.
    const UnwrittenCase cases[] = {
        {"the index in force", 0, false},
        {"an index beyond the choices", 31, true},
    };
    for (const UnwrittenCase& c : cases) {
        machine.ClearJournal();
        // Both cases return 0 even though neither is a malformed call.
        EXPECT_EQ(library.SetIndex(kDram, c.index), 0) << c.what;
        EXPECT_EQ(BoardValue(kItems[kDram].id), 0u) << c.what;
        EXPECT_EQ(machine.Journal().size(), c.refusedWrite ? 1u : 0u) << c.what;
        EXPECT_TRUE(machine.ValueWrites().empty()) << c.what;
        EXPECT_TRUE(service.Requests().empty()) << c.what;
        EXPECT_TRUE(broadcasts.Received().empty()) << c.what;
    }
}

TEST_P(ClOcLibOnTheBoard, WithoutTheServiceASetStillSucceedsAndBroadcasts) {
    // With the service stopped, only the board write and the broadcast remain to be checked.
    service.Stop();
    EXPECT_EQ(library.SetIndex(kNbCore, 4), 1);
    EXPECT_EQ(BoardValue(kItems[kNbCore].id), 4u);
    EXPECT_EQ(broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged}));
}

// A service that takes the notice and never answers holds the caller 10 s at most: the set still
// reports its write and broadcasts.
TEST(ClOcLibNotice, AServiceThatNeverAnswersDoesNotHoldTheCaller) {
    VirtualMachine machine;
    SysCtrlService hung("--late 0xFFFFFFFF");
    ASSERT_TRUE(hung.Ready());
    BroadcastRecorder broadcasts;
    // The library loads after the hung service is ready, so the set's notice goes to that service.
    const ClOcLibrary library(Access::ByName);
    ASSERT_TRUE(library.Loaded());
    // The call must come back with 1, so waiting for the reply cannot make the set fail.
    EXPECT_EQ(library.SetIndex(kDram, 5), 1);
    EXPECT_EQ(BoardValue(kItems[kDram].id), 5u);
    EXPECT_EQ(hung.Requests(), std::vector<std::string>{kTurboRequest});
    EXPECT_EQ(broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged}));
}

// --- frugal mode --------------------------------------------------------------------------------

TEST_P(ClOcLibOnTheBoard, FrugalModeIsOnForAnyIndexButZero) {
    // Setting 1 and then 0 shows that each call reads the board anew instead of keeping an earlier
    // answer.
    for (uint32_t index : {1u, 0u}) {
        ASSERT_EQ(AcpiSetItemValue(kFrugalId, index, 2), 1);
        EXPECT_EQ(library.IsFrugalMode(), index != 0 ? 1 : 0) << index;
    }
}

// --- profiles -----------------------------------------------------------------------------------

// Entry i of the per-entry CPU ratio holds 4 + i.
void SetRatioEntries() {
    // Each pass first selects entry n, then writes 4 + n into it. The selector is left at 3, the
    // last entry.
    for (uint32_t entry = 0; entry < 4; ++entry) {
        AcpiSetItemValue(kSelectorId, entry, 1);
        AcpiSetItemValue(kRatioId, 4 + entry, 2);
    }
}

TEST_P(ClOcLibOnTheBoard, SavedProfileHoldsTheVisibleItemsInGroupOrderWithOnePairPerRatioEntry) {
    // After this the selector holds 3 and the four ratio entries hold 4 to 7.
    SetRatioEntries();
    AcpiSetItemValue(kItems[kDram].id, 9, 2);
    const std::string path = TempPath("saved.oc");
    // Cleared after the setup writes, so the journal and ValueWrites reflect only what Save did.
    machine.ClearJournal();
    EXPECT_EQ(library.Save(path.c_str()), 1);
    // Twelve pairs: the selector pair shows the value left by SetRatioEntries, and the four ratio
    // pairs follow it, one per entry. DRAM holds the 9 written above, and the rest are
    // default-board values.
    const ClOcItemValueList expected = {{0x03010011, 100}, {kSelectorId, 3},        {kRatioId, 4}, {kRatioId, 5}, {kRatioId, 6},
                                        {kRatioId, 7},     {0x03020012, 25},       {0x03020032, 9}, {0x03020015, 2}, {0x03010016, 0},
                                        {0x03080021, 0},   {0x03070022, 1}};
    EXPECT_EQ(ProfilePairs(path), expected);
    EXPECT_TRUE(machine.ValueWrites().empty());  // only the ratio entries were selected
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(broadcasts.Received().empty());
    DeleteFileA(path.c_str());
}

TEST_P(ClOcLibOnTheBoard, LoadingAProfileWritesItBroadcastsAndTellsNoService) {
    const std::string path = TempPath("load.oc");
    // FSB index 120 is above the default 100, so this profile raises the FSB.
    const std::vector<uint8_t> bytes = EncodeProfile({{0x03010011, 120}, {0x03020032, 5}, {0x03020012, 35}});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    machine.ClearJournal();
    EXPECT_EQ(library.Load(path.c_str()), 1);
    // A list that raises the FSB gets the voltages written first.
    EXPECT_EQ(machine.ValueWrites(), (std::vector<JournalEntry>{Wrote(0x03020032, 5), Wrote(0x03020012, 35), Wrote(0x03010011, 120)}));
    // Unlike a set, a load sends the service nothing, though it still broadcasts.
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(broadcasts.Received(), (std::vector<std::pair<WPARAM, LPARAM>>{kOcChanged}));
    DeleteFileA(path.c_str());
}

TEST_P(ClOcLibOnTheBoard, SaveThenLoadBringsTheSettingsBack) {
    const std::string path = TempPath("roundtrip.oc");
    // Saved while the board holds its defaults.
    ASSERT_EQ(library.Save(path.c_str()), 1);
    const uint32_t changed[4] = {133, 12, 40, 6};
    for (int item = kFsb; item <= kNbCore; ++item) ASSERT_EQ(library.SetIndex(item, changed[item]), 1);
    // The selector and ratio are disturbed as well, so the load has to rewrite the ratio entries
    // too.
    AcpiSetItemValue(kSelectorId, 255, 1);
    AcpiSetItemValue(kRatioId, 9, 2);
    EXPECT_EQ(library.Load(path.c_str()), 1);
    // The default board's indexes, which the profile recorded.
    const uint32_t saved[4] = {100, 0, 25, 2};
    for (int item = kFsb; item <= kNbCore; ++item) EXPECT_EQ(BoardValue(kItems[item].id), saved[item]) << kItems[item].name;
    // Each entry is selected in turn and must read back the saved ratio.
    for (uint32_t entry = 0; entry < 4; ++entry) {
        AcpiSetItemValue(kSelectorId, entry, 1);
        EXPECT_EQ(BoardValue(kRatioId), 4u) << "ratio entry " << entry;
    }
    DeleteFileA(path.c_str());
}

// A profile that someone other than its owner may change, through the file or its folder, loads
// nothing and returns 0; the same file that nobody else may change loads.
TEST_P(ClOcLibOnTheBoard, AProfileThatOthersMayChangeLoadsNothing) {
    const std::string folder = TempPath("exposed");
    // A folder left by an earlier run is reused.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // The callback runs once per prepared file. When exposed is true, the file or its folder lets
    // others change it.
    ForEachExposure(folder, "fast.oc", EncodeProfile(profilecases::FittingPairs()), [&](const std::string& path, bool exposed) {
        machine.ClearJournal();
        EXPECT_EQ(library.Load(path.c_str()), exposed ? 0 : 1);
        // A refused load must not even try a write, so the whole journal stays empty, not just
        // ValueWrites.
        EXPECT_EQ(machine.Journal().empty(), exposed);
    });
    RemoveDirectoryA(folder.c_str());
}

// Nothing of a file that is not a whole profile of this board reaches the board, and nobody is told.
TEST_P(ClOcLibOnTheBoard, FilesThatAreNoProfileOfTheBoardLoadNothingAndReturnZero) {
    const std::string path = TempPath("refused.oc");
    // Cleared once, before every refused file, so the empty journal at the end covers all of them
    // together.
    machine.ClearJournal();
    profilecases::ForEachRefusedFile(path, [&](const profilecases::BadProfile& file) {
        SCOPED_TRACE(file.what);
        EXPECT_EQ(library.Load(path.c_str()), 0);
        EXPECT_TRUE(machine.Journal().empty()) << "the board was asked to write";
    });
    // A null path is refused like a bad file.
    EXPECT_EQ(library.Load(nullptr), 0);
    {
        // The contents alone would load, so the refusal below comes only from the other open
        // handle.
        profilecases::WriteFileBytes(path, EncodeProfile(profilecases::FittingPairs()));
        // The handle is closed at the end of this block, before the file is deleted.
        const UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_EQ(library.Load(path.c_str()), 0) << "open for writing elsewhere";
    }
    EXPECT_TRUE(machine.Journal().empty());
    EXPECT_TRUE(broadcasts.Received().empty());
    EXPECT_TRUE(service.Requests().empty());
    DeleteFileA(path.c_str());
}

// A save that fails says so, and an earlier profile of that name stays as it was.
TEST_P(ClOcLibOnTheBoard, FailedSavesReturnZeroAndKeepTheEarlierFile) {
    const std::string path = TempPath("kept.oc");
    ASSERT_EQ(library.Save(path.c_str()), 1);
    const ClOcItemValueList earlier = ProfilePairs(path);
    ASSERT_FALSE(earlier.empty());
    // The board now differs from the saved file, so a save that got through would change its
    // pairs.
    ASSERT_EQ(library.SetIndex(kDram, 9), 1);
    {
        // Shared for reading only, so any attempt by Save to open the file for writing fails while
        // this handle is open.
        const UniqueHandle reader(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_EQ(library.Save(path.c_str()), 0) << "open elsewhere";
    }
    EXPECT_EQ(ProfilePairs(path), earlier);
    // A save into a folder that does not exist must fail, not create the folder.
    EXPECT_EQ(library.Save(TempPath("no-such-folder\\p.oc").c_str()), 0);
    EXPECT_EQ(library.Save(nullptr), 0);
    DeleteFileA(path.c_str());
}

// Every ClOcLibOnTheBoard test runs twice, once through export names and once through ordinals.
INSTANTIATE_TEST_SUITE_P(Exports, ClOcLibOnTheBoard, ::testing::Values(Access::ByName, Access::ByOrdinal), AccessName);

// --- other boards ---------------------------------------------------------------------------------

// A fresh library on a board of the test's own.
class ClOcLibOnABoard : public ::testing::TestWithParam<Access> {
protected:
    // The old library is unloaded before its board goes. The new one is loaded only after the new
    // board exists, so its item set comes from that board.
    void Use(const std::string& board) {
        library.reset();
        machine.reset();
        machine = std::make_unique<VirtualMachine>(board);
        library = std::make_unique<ClOcLibrary>(GetParam());
        ASSERT_TRUE(library->Loaded());
    }

    // Declared first, so it catches every message box for the whole test, across several Use
    // calls.
    MessageBoxCatcher boxes;
    std::unique_ptr<VirtualMachine> machine;
    std::unique_ptr<ClOcLibrary> library;
};

struct BoardInfoCase {
    const char* what;
    // Both are passed to Replaced against the default board text.
    std::string from;  // a passage of the default board and what replaces it
    std::string to;
    ClOcItemInfo info;
    // The message boxes this case must raise, in order.
    std::vector<std::string> boxes;
};

TEST_P(ClOcLibOnABoard, QueryOfUnusualFsbItems) {
    // Exactly 31 characters. The memcpy of 32 bytes takes its terminator too, filling the 32-byte
    // name field.
    const std::string k31 = "FSB Frequency Of The Front Bus!";
    ClOcItemInfo longName = {"", 10000, 100, 100, 100, 401};
    std::memcpy(longName.name, k31.c_str(), 32);
    // Names of 32 and 60 characters must come out as the same 31 characters plus terminator. One
    // choice gives a step of 0/1 and a count of 1. The extra string adds a choice (402) and lowers
    // the minimum by one step: 10000 - 100 = 9900, or 99 MHz.
    const BoardInfoCase cases[] = {
        {"one choice", "count=401 index=100", "count=1 index=0", {"FSB Frequency", 10000, 100, 0, 1, 1}, {}},
        // Index 0 is the extra string: the minimum comes from numeric index -1, with the message.
        {"an extra string first", "\"FSB Frequency\"       base", "\"FSB Frequency\" extra=\"Auto\" base",
         {"FSB Frequency", 9900, 100, 100, 100, 402}, {"IndexToRational Fail: Can not convert extra string to value"}},
        {"a name of 31 characters", "\"FSB Frequency\"", "\"" + k31 + "\"", longName, {}},
        {"a name of 32 characters", "\"FSB Frequency\"", "\"" + k31 + "2\"", longName, {}},
        {"a name of 60 characters", "\"FSB Frequency\"", "\"" + k31 + "23456789012345678901234567890\"", longName, {}},
    };
    for (const BoardInfoCase& c : cases) {
        // The catcher accumulates across cases, so only boxes seen after this point belong to this
        // case.
        const size_t boxesBefore = boxes.Seen().size();
        Use(Replaced(DefaultBoardText(), c.from, c.to));
        const ClOcItemInfo& expected = c.info;
        // Guard bytes after the record show that nothing is written past its 52 bytes.
        uint8_t buffer[sizeof(ClOcItemInfo) + 16];
        std::memset(buffer, 0xCC, sizeof buffer);
        ASSERT_EQ(library->QueryInfo(kFsb, reinterpret_cast<ClOcItemInfo*>(buffer)), 1) << c.what;
        EXPECT_EQ(std::memcmp(buffer, &expected, sizeof expected), 0) << c.what << ": " << std::string(reinterpret_cast<const char*>(buffer), 32);
        EXPECT_EQ(std::vector<uint8_t>(buffer + sizeof expected, buffer + sizeof buffer), std::vector<uint8_t>(16, 0xCC)) << c.what;
        const std::vector<std::string> seen = boxes.Seen();
        EXPECT_EQ(std::vector<std::string>(seen.begin() + long(boxesBefore), seen.end()), c.boxes) << c.what;
    }
}

TEST_P(ClOcLibOnABoard, AMissingOrHiddenItemAnswersZeroEverywhereAndWritesNothing) {
    Use(Replaced(DefaultBoardText(), "\"DRAM Voltage\"", "\"DRAM Voltage\" hidden"));
    ClOcItemInfo info;
    std::memset(&info, 0xCC, sizeof info);
    uint32_t index = 0xDEADBEEF;
    EXPECT_EQ(library->QueryInfo(kDram, &info), 0);
    // A refused query writes not even the first name byte.
    EXPECT_EQ(static_cast<uint8_t>(info.name[0]), 0xCC);
    EXPECT_EQ(library->GetIndex(kDram, &index), 0);
    EXPECT_EQ(index, 0xDEADBEEF);
    // A set on an item absent from the set is refused before any board access.
    EXPECT_EQ(library->SetIndex(kDram, 3), 0);
    EXPECT_TRUE(machine->Journal().empty());
    // Only the hidden item is missing. The others still answer, so the item set was built.
    EXPECT_EQ(library->QueryInfo(kVcore, &info), 1);  // the others are there
}

TEST_P(ClOcLibOnABoard, AnUnreadableItemIsNeitherReadNorSet) {
    // The item is still listed, but reading its index fails.
    Use(DefaultBoardText() + "fault read 0x03020032\n");
    uint32_t index = 0xDEADBEEF;
    EXPECT_EQ(library->GetIndex(kDram, &index), 0);
    EXPECT_EQ(index, 0xDEADBEEF);
    // A set is refused when the index in force cannot be read first, and the board sees no write.
    EXPECT_EQ(library->SetIndex(kDram, 3), 0);
    EXPECT_TRUE(machine->Journal().empty());
}

TEST_P(ClOcLibOnABoard, FrugalModeNeedsNoItemSet) {
    // Building the set on this board shows the group-3 message: asking for Frugal mode must not.
    Use(Replaced(DefaultBoardText(), "count=2 index=0", "count=2 index=1") + "fault group 3\n");
    // Confirms the replacement above gave the Frugal item index 1.
    ASSERT_EQ(BoardValue(kFrugalId), 1u);
    EXPECT_EQ(library->IsFrugalMode(), 1);
    EXPECT_TRUE(boxes.Seen().empty());
    ClOcItemInfo info;
    // The first query builds the set, fails on group 3 and shows the one message.
    EXPECT_EQ(library->QueryInfo(kFsb, &info), 0);
    EXPECT_EQ(library->QueryInfo(kDram, &info), 0);  // the set is built once
    EXPECT_EQ(boxes.Seen(), std::vector<std::string>{"AcOcItemSetBase: Can not get any information from group 3"});
}

TEST_P(ClOcLibOnABoard, FrugalModeIsOffWhenItCannotBeRead) {
    Use(Replaced(DefaultBoardText(), "count=2 index=0", "count=2 index=1") + "fault read 0x0B060001\n");
    EXPECT_EQ(library->IsFrugalMode(), 0);
}

struct SaveCase {
    const char* what;
    std::string board;
    ClOcItemValueList expected;
};

TEST_P(ClOcLibOnABoard, SavedRatioPairsFollowTheBoardsRatioEntries) {
    const std::string board = DefaultBoardText();
    const ClOcItemValueList tail = {{0x03020012, 25}, {0x03020032, 0}, {0x03020015, 2},
                                    {0x03010016, 0},  {0x03080021, 0}, {0x03070022, 1}};
    const auto with = [&](ClOcItemValueList head) {
        head.insert(head.end(), tail.begin(), tail.end());
        // Each case's leading pairs followed by the six pairs common to every case.
        return head;
    };
    // The ratio pairs change with the board. With per-entry ratios off, only the selected last
    // entry (7) is saved. With no selector, the single ratio holds the last value written. An
    // unreadable item does not stop the save.
    const SaveCase cases[] = {
        {"per-entry ratios off: the last entry only", Replaced(board, "index=2\nitem 0x00060009", "index=0\nitem 0x00060009"),
         with({{0x03010011, 100}, {kSelectorId, 3}, {kRatioId, 7}})},
        {"no selector: one ratio", Replaced(Replaced(board, "item 0x030600F0 \"CPU Ratio Entry\"     base=0 step=1 count=4 index=0\n", ""),
                                             " entries=0x030600F0", ""),
         with({{0x03010011, 100}, {kRatioId, 7}})},  // the one value took all four writes
        // A read that fails keeps the index the BIOS reported with the item's record.
        {"an unreadable item", board + "fault read 0x03020032\n",
         with({{0x03010011, 100}, {kSelectorId, 3}, {kRatioId, 4}, {kRatioId, 5}, {kRatioId, 6}, {kRatioId, 7}})},
    };
    for (const SaveCase& c : cases) {
        Use(c.board);
        // Run after Use so the writes reach this case's board.
        SetRatioEntries();
        const std::string path = TempPath("ratio.oc");
        EXPECT_EQ(library->Save(path.c_str()), 1) << c.what;
        EXPECT_EQ(ProfilePairs(path), c.expected) << c.what;
        DeleteFileA(path.c_str());
    }
}

// A board whose overclocking group cannot be read gives nothing to save: the earlier profile of
// that name is not emptied.
TEST_P(ClOcLibOnABoard, SaveFromABoardWithoutItsGroupKeepsTheEarlierProfile) {
    const std::string path = TempPath("group.oc");
    Use(DefaultBoardText());
    // A good save first, so there is a non-empty profile to keep.
    ASSERT_EQ(library->Save(path.c_str()), 1);
    const ClOcItemValueList earlier = ProfilePairs(path);
    ASSERT_FALSE(earlier.empty());
    // The same board text with group 3 made unreadable, built into a fresh library.
    Use(DefaultBoardText() + "fault group 3\n");
    EXPECT_EQ(library->Save(path.c_str()), 0);
    EXPECT_EQ(ProfilePairs(path), earlier);
    DeleteFileA(path.c_str());
}

// As above, each ClOcLibOnABoard test runs by name and by ordinal.
INSTANTIATE_TEST_SUITE_P(Exports, ClOcLibOnABoard, ::testing::Values(Access::ByName, Access::ByOrdinal), AccessName);

}  // namespace
