// The turbo switch engine on the virtual board: checked from the board's journal, the service's
// log and the broadcasts that reach a window of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

#include "component/Handles.h"
#include "kiln/veld/Source/VdAcpiExports.h"
#include "oc/BtnContronLib.h"
#include "oc/ClOcItemProfile.h"
#include "oc/ClOcProfileFormat.h"
#include "oc/OcSettings.h"
#include "oc/TurboStateFile.h"
#include "oc/VdOcItemSet.h"
#include "support/BroadcastRecorder.h"
#include "support/DebugOutput.h"
#include "support/ExposedFiles.h"
#include "support/ProfileCases.h"
#include "support/SysCtrlService.h"
#include "support/VirtualMachine.h"

namespace {

constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;
constexpr uint32_t kRatio = 0x03000013, kSelector = 0x030600F0, kFrugal = 0x0B060001;
const std::pair<WPARAM, LPARAM> kSelfBroadcast{0x2355, 3};
using Broadcasts = std::vector<std::pair<WPARAM, LPARAM>>;
using Requests = std::vector<std::string>;

// The default board with its preset lines replaced (group 3 stays, as the process-wide item sets expect).
std::string BoardWithPresets(const std::string& presets, const std::string& extra = "") {
    return std::regex_replace(DefaultBoardText(), std::regex("preset [^\n]*\n"), "") + presets + "\n" + extra + "\n";
}

std::vector<uint32_t> Values(std::initializer_list<uint32_t> ids) {
    std::vector<uint32_t> values;
    for (uint32_t id : ids) values.push_back(BoardValue(id));
    return values;
}

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const std::string& board = DefaultBoardText(), const std::string& serviceOptions = "")
        : machine(board), service(serviceOptions) {}
    // An engine as the program starts it, keeping its state beside the board's.
    std::unique_ptr<BtnContronLib> NewEngine(const std::string& lull = TestProgramFolder() + "Lull.dll") {
        return std::make_unique<BtnContronLib>(lull, machine.TurboStatePath());
    }
    std::unique_ptr<BtnContronLib> MakeEngine(const std::string& lull = TestProgramFolder() + "Lull.dll") {
        auto engine = NewEngine(lull);
        machine.ClearJournal();
        recorder.Clear();
        return engine;
    }

    VirtualMachine machine;
    SysCtrlService service;
    BroadcastRecorder recorder;
};

TEST_F(EngineTest, ConstructionReadsPresetNamesAndCapturesTheNormalSettings) {
    const auto engine = MakeEngine();
    const std::vector<std::string> names = {"Normal", "Turbo 5%", "Turbo 10%", "Turbo 15%"};
    ASSERT_EQ(engine->PresetCount(), names.size());
    for (uint32_t i = 0; i < names.size(); ++i) EXPECT_EQ(engine->PresetName(i), names[i]);
    EXPECT_FALSE(engine->IsTurboOn());
    const ClOcItemValueList& normal = engine->NormalList();
    ASSERT_GE(normal.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(normal[i].id, kRatio);  // one pair per ratio entry first
    EXPECT_EQ(machine.LullJournal(), std::vector<std::string>{"LullInit"});
    EXPECT_TRUE(engine->EnableLull());
    EXPECT_EQ(machine.LullJournal(), (std::vector<std::string>{"LullInit", "LullEnable"}));
}

TEST_F(EngineTest, PresetOnThenNormalWithOneNoticeAndBroadcastEach) {
    const auto engine = MakeEngine();
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    engine->RestoreNormal();  // off: nothing
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(recorder.Received().empty());

    engine->ApplyPreset(1);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_EQ(service.Requests(), Requests{kTurboRequest});
    EXPECT_EQ(recorder.Received(), Broadcasts{kSelfBroadcast});

    machine.ClearJournal();
    recorder.Clear();
    engine->ApplyPreset(2);  // on: nothing
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(service.Requests(), Requests{kTurboRequest});
    EXPECT_TRUE(recorder.Received().empty());

    engine->RestoreNormal();
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
    EXPECT_EQ(service.Requests(), (Requests{kTurboRequest, kNormalRequest}));
    EXPECT_EQ(recorder.Received(), Broadcasts{kSelfBroadcast});
}

TEST_F(EngineTest, LevelBeyondThePresetsDoesNothing) {
    const auto engine = MakeEngine();
    engine->ApplyPreset(4);
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_TRUE(service.Requests().empty());
}

// A file that is not a whole profile of this board writes nothing, tells nobody and leaves turbo
// off, so the next press tries again instead of "restoring".
TEST_F(EngineTest, ProfileThatDoesNotFitTheBoardIsNotAppliedAtAll) {
    const auto engine = MakeEngine();
    const std::string path = machine.Folder() + "\\refused.oc";
    profilecases::ForEachRefusedFile(path, [&](const profilecases::BadProfile& file) {
        SCOPED_TRACE(file.what);
        EXPECT_FALSE(engine->ProfileFileUsable(path));
        engine->ApplyProfileFile(path);
        EXPECT_FALSE(engine->IsTurboOn());
        EXPECT_TRUE(machine.Journal().empty()) << "the board was asked to write";
    });
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(recorder.Received().empty());
}

// A profile that someone other than its owner may change, through the file or its folder, is
// neither usable nor applied; the same file that nobody else may change is.
TEST_F(EngineTest, ProfileThatOthersMayChangeIsNotApplied) {
    const auto engine = MakeEngine();
    const std::string folder = machine.Folder() + "\\exposed";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ForEachExposure(folder, "fast.oc", EncodeProfile(profilecases::FittingPairs()), [&](const std::string& path, bool exposed) {
        EXPECT_EQ(engine->ProfileFileUsable(path), !exposed);
        if (!exposed) return;
        engine->ApplyProfileFile(path);
        EXPECT_FALSE(engine->IsTurboOn());
        EXPECT_TRUE(machine.Journal().empty()) << "the board was asked to write";
    });
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(recorder.Received().empty());
    RemoveDirectoryA(folder.c_str());
}

// The reader shares the file for reading only: a profile someone is writing is not taken.
TEST_F(EngineTest, ProfileOpenForWritingElsewhereIsNotApplied) {
    const auto engine = MakeEngine();
    const std::string path = machine.Folder() + "\\busy.oc";
    profilecases::WriteFileBytes(path, EncodeProfile(profilecases::FittingPairs()));
    {
        const UniqueHandle writer(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(writer);
        EXPECT_FALSE(engine->ProfileFileUsable(path));
        engine->ApplyProfileFile(path);
        EXPECT_FALSE(engine->IsTurboOn());
    }
    EXPECT_TRUE(engine->ProfileFileUsable(path));
    EXPECT_TRUE(machine.Journal().empty());
    DeleteFileA(path.c_str());
}

TEST_F(EngineTest, ProfileFileIsWrittenAndAnnounced) {
    const auto engine = MakeEngine();
    const std::string path = machine.Folder() + "\\fast.oc";
    ASSERT_TRUE(WriteProfileFile(path, {{kFsb, 125}, {kVcore, 41}}));
    engine->ApplyProfileFile(path);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_EQ(Values({kFsb, kVcore}), (std::vector<uint32_t>{125, 41}));
    EXPECT_EQ(service.Requests(), Requests{kTurboRequest});
    EXPECT_EQ(recorder.Received(), Broadcasts{kSelfBroadcast});
    DeleteFileA(path.c_str());
}

TEST_F(EngineTest, FrugalModeKeepsTheValuesButStillSwitchesOffAndTells) {
    const auto engine = MakeEngine();
    engine->ApplyPreset(1);
    AcpiSetItemValue(kFrugal, 1, 2);
    machine.ClearJournal();
    recorder.Clear();
    engine->RestoreNormal();
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(BoardValue(kFsb), 110u);
    EXPECT_EQ(service.Requests(), (Requests{kTurboRequest, kNormalRequest}));
    EXPECT_EQ(recorder.Received(), Broadcasts{kSelfBroadcast});
}

TEST_F(EngineTest, WithoutLullThereAreNoPresetsAndRestoringWritesNothing) {
    const auto engine = MakeEngine(machine.Folder() + "\\Lull.dll");
    EXPECT_EQ(engine->PresetCount(), 0u);
    EXPECT_TRUE(engine->NormalList().empty());
    EXPECT_FALSE(engine->EnableLull());
    engine->ApplyPreset(0);
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(service.Requests().empty());

    const std::string path = machine.Folder() + "\\fast.oc";
    ASSERT_TRUE(WriteProfileFile(path, {{kFsb, 125}}));
    engine->ApplyProfileFile(path);
    EXPECT_EQ(BoardValue(kFsb), 125u);
    machine.ClearJournal();
    engine->RestoreNormal();
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(service.Requests(), (Requests{kTurboRequest, kNormalRequest}));
    EXPECT_TRUE(recorder.Received().empty());  // the message was never registered
    EXPECT_TRUE(machine.LullJournal().empty());
    DeleteFileA(path.c_str());
}

TEST_F(EngineTest, SuspendCaptureIsWrittenBackOnceAndNotUnderFrugalMode) {
    const auto engine = MakeEngine();
    ClOcItemValueList& saved = engine->SuspendList();
    engine->CaptureCurrent(saved);
    AcpiSetItemValue(kVcore, 50, 2);
    AcpiSetItemValue(kFrugal, 1, 2);
    engine->RestoreList(saved);
    EXPECT_EQ(BoardValue(kVcore), 50u);
    EXPECT_FALSE(saved.empty());  // kept for a later try

    AcpiSetItemValue(kFrugal, 0, 2);
    engine->RestoreList(saved);
    EXPECT_EQ(BoardValue(kVcore), 25u);
    EXPECT_TRUE(saved.empty());
    machine.ClearJournal();
    engine->RestoreList(saved);
    EXPECT_TRUE(machine.ValueWrites().empty());
}

// A service that answers late keeps a switch under way: its notice goes out before its writes.
class LateServiceEngineTest : public EngineTest {
protected:
    LateServiceEngineTest() {
        service.Stop();
        late = std::make_unique<SysCtrlService>("--late 3000");
    }
    // Starts turbo on a thread of its own and returns once the switch has told the service,
    // with its writes still to come.
    std::thread SwitchOnUnderWay(BtnContronLib& engine) {
        std::thread presser([&engine] { engine.ApplyPreset(1); });
        for (int i = 0; i < 200 && late->Requests().empty(); ++i) Sleep(25);
        EXPECT_EQ(late->Requests(), Requests{kTurboRequest});
        return presser;
    }
    std::unique_ptr<SysCtrlService> late;
};

const std::vector<uint32_t> kTurboValues = {110, 30, 2, 3};

TEST_F(LateServiceEngineTest, CaptureAtSuspendWaitsForTheSwitchUnderWay) {
    const auto engine = MakeEngine();
    const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
    std::thread presser = SwitchOnUnderWay(*engine);
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal) << "the switch has not written yet";
    ClOcItemValueList saved;
    engine->CaptureCurrent(saved);
    presser.join();
    std::vector<uint32_t> captured;
    for (uint32_t id : {kFsb, kVcore, kDram, kNb})
        for (const tagClOcItemValue& pair : saved)
            if (pair.id == id) captured.push_back(pair.value);
    EXPECT_EQ(captured, kTurboValues) << "the whole switch came before the capture";
}

TEST_F(LateServiceEngineTest, SessionEndLetsTheSwitchUnderWayFinishAndStartsNoOther) {
    const auto engine = MakeEngine();
    std::thread presser = SwitchOnUnderWay(*engine);
    engine->FinishForEnd();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), kTurboValues) << "every write was made before it returned";
    presser.join();
    machine.ClearJournal();
    engine->RestoreNormal();
    ClOcItemValueList saved = engine->NormalList();
    engine->RestoreList(saved);
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(late->Requests(), Requests{kTurboRequest});
}

class ForeignPresetTest : public EngineTest {
protected:
    ForeignPresetTest() : EngineTest(BoardWithPresets("preset 0x05080002 1 0x05080002=3 0x0B060001=1 0x7F000001=9")) {}
};

TEST_F(ForeignPresetTest, PresetOfForeignIdsSwitchesOnAndLeavesTheValues) {
    const auto engine = MakeEngine();
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb, kFrugal});
    engine->ApplyPreset(1);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb, kFrugal}), before);
    EXPECT_EQ(service.Requests(), Requests{kTurboRequest});
    EXPECT_EQ(recorder.Received(), Broadcasts{kSelfBroadcast});
}

TEST_F(ForeignPresetTest, PresetWhosePairsCannotBeFetchedChangesNothing) {
    const auto engine = MakeEngine();
    engine->ApplyPreset(2);  // a level the board has no pairs for
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(recorder.Received().empty());
}

class FsbPresetTest : public EngineTest {
protected:
    FsbPresetTest()
        : EngineTest(BoardWithPresets("preset 0x05080002 0 0x03010011=99\n"
                                      "preset 0x05080002 1 0x03020012=30 0x03010011=100 0x03010011=1\n"
                                      "preset 0x05080002 2 0x03010011=0x80000001\n"
                                      "preset 0x05080002 3 0x03020012=30\n")) {}
};

TEST_F(FsbPresetTest, RaisesFsbComparesTheFirstFsbPairUnsigned) {
    const auto engine = MakeEngine();
    const bool expected[] = {false, true, true, false, false};
    for (uint32_t level = 0; level < 5; ++level) EXPECT_EQ(engine->PresetRaisesFsb(level), expected[level]) << level;
}

class FsbUnreadableTest : public EngineTest {
protected:
    FsbUnreadableTest() : EngineTest(BoardWithPresets("preset 0x05080002 1 0x03010011=120", "fault read 0x03010011")) {}
};

TEST_F(FsbUnreadableTest, RaisesFsbIsFalseWhenTheFsbCannotBeRead) {
    const auto engine = MakeEngine();
    EXPECT_FALSE(engine->PresetRaisesFsb(1));
}

class DramUnreadableTest : public EngineTest {
protected:
    DramUnreadableTest() : EngineTest(BoardWithPresets("", "fault read 0x03020032")) {}
};

// The record index is what the board reported with the item: writing it back changes nothing.
TEST_F(DramUnreadableTest, UnreadableItemIsCapturedWithItsRecordIndex) {
    AcpiSetItemValue(kDram, 3, 2);
    const auto engine = MakeEngine();
    ClOcItemValueList list;
    engine->CaptureCurrent(list);
    bool found = false;
    for (const tagClOcItemValue& pair : list) {
        if (pair.id != kDram) continue;
        found = true;
        EXPECT_EQ(pair.value, 3u);
    }
    EXPECT_TRUE(found);
}

// --- the turbo state kept on disk ---------------------------------------------------------------

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool SamePairs(const ClOcItemValueList& a, const ClOcItemValueList& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const tagClOcItemValue& x, const tagClOcItemValue& y) {
               return x.id == y.id && x.value == y.value;
           });
}

bool HasPair(const ClOcItemValueList& list, uint32_t id, uint32_t value) {
    return std::any_of(list.begin(), list.end(), [&](const tagClOcItemValue& p) { return p.id == id && p.value == value; });
}

template <typename Condition>
bool Eventually(Condition condition, DWORD ms) {
    for (DWORD waited = 0; waited < ms && !condition(); waited += 20) Sleep(20);
    return condition();
}

class SlowServiceTest : public EngineTest {
protected:
    SlowServiceTest() : EngineTest(DefaultBoardText(), "--late 2000") {}
};

// The preset tells the service before it writes: by then the state is on disk and nothing written.
TEST_F(SlowServiceTest, StateIsSavedBeforeTheFirstWriteAndRemovedByTheRestore) {
    const auto engine = MakeEngine();
    const ClOcItemValueList normal = engine->NormalList();
    std::thread press([&] { engine->ApplyPreset(1); });
    const bool heard = Eventually([&] { return service.Requests().size() == 1; }, 10000);
    TurboState saved;
    const TurboStateFile::Read read = TurboStateFile(machine.TurboStatePath()).Load(saved);
    const std::vector<JournalEntry> writes = machine.ValueWrites();
    press.join();
    ASSERT_TRUE(heard);
    EXPECT_EQ(read, TurboStateFile::Read::Loaded);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(saved.profile, TurboProfile::Preset);
    EXPECT_EQ(saved.presetLevel, 1u);
    EXPECT_TRUE(SamePairs(saved.normal, normal));
    EXPECT_TRUE(HasPair(saved.applied, kFsb, 110) && HasPair(saved.applied, kDram, 2));
    EXPECT_NE(saved.savedAt, 0u);

    engine->RestoreNormal();
    EXPECT_FALSE(Exists(machine.TurboStatePath()));
    EXPECT_FALSE(Exists(machine.TurboStatePath() + ".tmp"));
}

// The program ended in turbo, closed or killed: the next engine comes up in turbo without writing
// anything, and its way back writes the values the board had before the first switch.
TEST_F(EngineTest, ANewEngineComesBackInTurboAndRestoresTheFirstNormalValues) {
    const std::string profile = machine.Folder() + "\\fast.oc";
    ASSERT_TRUE(WriteProfileFile(profile, {{kFsb, 125}, {kVcore, 41}}));
    const std::vector<std::function<void(BtnContronLib&)>> switches = {
        [](BtnContronLib& e) { e.ApplyPreset(1); }, [&](BtnContronLib& e) { e.ApplyProfileFile(profile); }};
    for (size_t i = 0; i < switches.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
        ClOcItemValueList firstNormal;
        {
            const auto first = MakeEngine();
            firstNormal = first->NormalList();
            switches[i](*first);
        }
        ASSERT_NE(Values({kFsb, kVcore, kDram, kNb}), before);
        machine.ClearJournal();
        const auto second = NewEngine();
        EXPECT_TRUE(machine.ValueWrites().empty());
        EXPECT_EQ(second->Startup(), TurboStartup::ResumedTurbo);
        EXPECT_TRUE(second->IsTurboOn());
        EXPECT_TRUE(SamePairs(second->NormalList(), firstNormal));
        second->RestoreNormal();
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), before);
        EXPECT_FALSE(Exists(machine.TurboStatePath()));
        EXPECT_EQ(NewEngine()->Startup(), TurboStartup::Normal);
    }
    DeleteFileA(profile.c_str());
}

// Another program changed one setting while no engine ran: the others are still in turbo and keep
// their saved normal values; the changed one takes the value in force as normal, and is named.
TEST_F(EngineTest, AChangeWhileNoEngineRanKeepsTheOtherNormalValues) {
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
    MakeEngine()->ApplyPreset(1);
    AcpiSetItemValue(kDram, 7, 2);
    machine.ClearJournal();
    const auto engine = NewEngine();
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(engine->Startup(), TurboStartup::ResumedTurbo);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_EQ(engine->ChangedNormal(), std::vector<std::string>{"DRAM Voltage"});
    EXPECT_TRUE(HasPair(engine->NormalList(), kDram, 7));
    EXPECT_FALSE(Exists(machine.TurboStatePath() + ".bad"));
    engine->RestoreNormal();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{before[0], before[1], 7, before[3]}));
}

// The board came back from a restart with its own values, the saved normal ones: turbo is off,
// the state goes, nothing is set aside, nobody is told.
TEST_F(EngineTest, ABoardBackAtTheNormalValuesEndsTurboQuietly) {
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
    MakeEngine()->ApplyPreset(1);
    DeleteFileA(machine.StatePath().c_str());  // the board's power-on values
    ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), before);
    machine.ClearJournal();
    const auto engine = NewEngine();
    EXPECT_EQ(engine->Startup(), TurboStartup::Normal);
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_TRUE(engine->ChangedNormal().empty());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_FALSE(Exists(machine.TurboStatePath()));
    EXPECT_FALSE(Exists(machine.TurboStatePath() + ".bad"));
}

// A state held open by another program is neither used nor set aside: no switch until it can be
// read, then it counts as at the start.
TEST_F(EngineTest, AStateThatCannotBeReadWaitsAndIsTakenOnceItCan) {
    ClOcItemValueList firstNormal;
    {
        const auto first = MakeEngine();
        firstNormal = first->NormalList();
        first->ApplyPreset(1);
    }
    const std::vector<uint8_t> saved = FileBytes(machine.TurboStatePath());
    UniqueHandle held(CreateFileA(machine.TurboStatePath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    machine.ClearJournal();
    const size_t heard = service.Requests().size();
    const auto engine = NewEngine();
    EXPECT_EQ(engine->Startup(), TurboStartup::Unreadable);
    EXPECT_FALSE(engine->StateKnown());
    EXPECT_FALSE(engine->IsTurboOn());
    engine->ApplyPreset(2);
    engine->ClearTurbo();
    EXPECT_FALSE(engine->RetryUnreadState());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(service.Requests().size(), heard);
    held.reset();
    EXPECT_EQ(FileBytes(machine.TurboStatePath()), saved) << "kept where it was";
    EXPECT_TRUE(engine->RetryUnreadState());
    EXPECT_TRUE(engine->StateKnown());
    EXPECT_EQ(engine->Startup(), TurboStartup::ResumedTurbo);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_TRUE(SamePairs(engine->NormalList(), firstNormal));
    EXPECT_FALSE(engine->RetryUnreadState()) << "read once";
}

// A session end that is called off: the program runs on, so the saved state must not go on
// claiming a clean end (a later crash in turbo would otherwise resume turbo).
TEST_F(EngineTest, ACancelledSessionEndTakesTheCleanEndBack) {
    const auto engine = MakeEngine();
    engine->ApplyPreset(1);
    ASSERT_TRUE(engine->IsTurboOn());
    engine->FinishForEnd();
    TurboState state;
    ASSERT_EQ(TurboStateFile(machine.TurboStatePath()).Load(state), TurboStateFile::Read::Loaded);
    EXPECT_TRUE(state.cleanEnd);
    engine->CancelSessionEnd();
    ASSERT_EQ(TurboStateFile(machine.TurboStatePath()).Load(state), TurboStateFile::Read::Loaded);
    EXPECT_FALSE(state.cleanEnd);
    engine->RestoreNormal();
    EXPECT_FALSE(engine->IsTurboOn()) << "switches work again";
}

// The saved state's time stamp as if it were written long before the machine started.
void BackdateState(const std::string& path) {
    const std::vector<uint8_t> bytes = FileBytes(path);
    TurboState state;
    ASSERT_TRUE(DecodeTurboState(bytes.data(), bytes.size(), state));
    state.savedAt = 0x01C0000000000000;  // 2000
    PutFile(path, EncodeTurboState(state));
}

// Turbo on when the machine went down without the program's clean end: the next start writes the
// saved normal values back and tells the service; with a clean end it resumes.
TEST_F(EngineTest, TurboLeftByAMachineThatWentDownIsSwitchedOffAtTheStart) {
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
    for (bool cleanEnd : {false, true}) {
        SCOPED_TRACE(cleanEnd ? "clean end" : "no clean end");
        {
            const auto first = MakeEngine();
            first->ApplyPreset(1);
            if (cleanEnd) first->FinishForEnd();
        }
        BackdateState(machine.TurboStatePath());
        machine.ClearJournal();
        const size_t heard = service.Requests().size();
        const auto engine = NewEngine();
        if (cleanEnd) {
            EXPECT_EQ(engine->Startup(), TurboStartup::ResumedTurbo);
            EXPECT_TRUE(machine.ValueWrites().empty());
            TurboState state;
            ASSERT_EQ(TurboStateFile(machine.TurboStatePath()).Load(state), TurboStateFile::Read::Loaded);
            EXPECT_FALSE(state.cleanEnd) << "an end without notice from now on shows again";
            EXPECT_GT(state.savedAt, 0x01C0000000000000u);
            engine->RestoreNormal();
        } else {
            EXPECT_EQ(engine->Startup(), TurboStartup::OffAfterCrash);
            EXPECT_FALSE(engine->IsTurboOn());
            EXPECT_FALSE(machine.ValueWrites().empty());
            EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), before);
            EXPECT_FALSE(Exists(machine.TurboStatePath()));
            const Requests requests = service.Requests();
            EXPECT_EQ(Requests(requests.begin() + long(heard), requests.end()), Requests{kNormalRequest});
        }
    }
}

// Pairs of items the board lacks neither spoil a state nor count as turbo: the normal value of
// one that cannot be read is kept, and the items still in turbo resume it.
TEST_F(EngineTest, SavedItemsTheBoardLacksAreKeptAndTheRestResumes) {
    MakeEngine()->ApplyPreset(1);
    const std::vector<uint8_t> bytes = FileBytes(machine.TurboStatePath());
    TurboState state;
    ASSERT_TRUE(DecodeTurboState(bytes.data(), bytes.size(), state));
    state.normal.push_back({0x03FF0099, 1});
    state.applied.push_back({0x7F000001, 9});
    PutFile(machine.TurboStatePath(), EncodeTurboState(state));
    machine.ClearJournal();
    const auto engine = NewEngine();
    EXPECT_EQ(engine->Startup(), TurboStartup::ResumedTurbo);
    EXPECT_TRUE(HasPair(engine->NormalList(), 0x03FF0099, 1));
    EXPECT_TRUE(engine->ChangedNormal().empty());
    EXPECT_TRUE(machine.ValueWrites().empty());
}

// Files that do not decode are set aside, the newest as ".bad"; three are kept.
TEST_F(EngineTest, TheThreeNewestStatesSetAsideAreKept) {
    for (uint8_t n = 1; n <= 4; ++n) {
        PutFile(machine.TurboStatePath(), {n});
        EXPECT_EQ(NewEngine()->Startup(), TurboStartup::SetAside);
    }
    EXPECT_EQ(FileBytes(machine.TurboStatePath() + ".bad"), std::vector<uint8_t>{4});
    EXPECT_EQ(FileBytes(machine.TurboStatePath() + ".2.bad"), std::vector<uint8_t>{3});
    EXPECT_EQ(FileBytes(machine.TurboStatePath() + ".3.bad"), std::vector<uint8_t>{2});
    EXPECT_FALSE(Exists(machine.TurboStatePath() + ".4.bad"));
    DeleteFileA((machine.TurboStatePath() + ".3.bad").c_str());
}

// A saved state that does not decode, each found at start: set aside unread by the board,
// the settings in force captured, nothing written.
TEST_F(EngineTest, DamagedStateFilesAreSetAside) {
    MakeEngine()->ApplyPreset(1);
    const std::vector<uint8_t> valid = FileBytes(machine.TurboStatePath());
    ASSERT_GT(valid.size(), 100u);
    TurboState state;
    ASSERT_TRUE(DecodeTurboState(valid.data(), valid.size(), state));
    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"a count far beyond the file", [&] {
             std::vector<uint8_t> b = valid;
             const size_t count = 32 + state.profilePath.size();
             b[count + 3] = 0x7F;
             const uint32_t crc = Crc32(b.data(), b.size() - 4);
             for (int i = 0; i < 4; ++i) b[b.size() - 4 + i] = uint8_t(crc >> (8 * i));
             return b;
         }()},
        {"a profile file", EncodeProfile({{kFsb, 110}, {kVcore, 30}})},
        {"text", {'V', 'a', 'n', 't', 'o', 'r', '\r', '\n'}},
    };
    for (size_t length = 1; length < valid.size(); ++length)
        cases.push_back({"cut at " + std::to_string(length), std::vector<uint8_t>(valid.begin(), valid.begin() + long(length))});
    const std::vector<uint32_t> before = Values({kFsb, kVcore, kDram, kNb});
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        PutFile(machine.TurboStatePath(), bytes);
        machine.ClearJournal();
        const auto engine = NewEngine();
        EXPECT_EQ(engine->Startup(), TurboStartup::SetAside);
        EXPECT_FALSE(engine->IsTurboOn());
        EXPECT_TRUE(machine.ValueWrites().empty());
        EXPECT_FALSE(Exists(machine.TurboStatePath()));
        EXPECT_EQ(FileBytes(machine.TurboStatePath() + ".bad"), bytes);
        EXPECT_TRUE(HasPair(engine->NormalList(), kFsb, before[0]));
        DeleteFileA((machine.TurboStatePath() + ".bad").c_str());
    }
}

TEST_F(EngineTest, SettingsChangedElsewhereDropTheSavedState) {
    const auto engine = MakeEngine();
    engine->ApplyPreset(1);
    ASSERT_TRUE(Exists(machine.TurboStatePath()));
    engine->ClearTurbo();
    EXPECT_FALSE(Exists(machine.TurboStatePath()));
    EXPECT_EQ(NewEngine()->Startup(), TurboStartup::Normal);
}

// --- items the board did not take ----------------------------------------------------------------

class DramRefusedTest : public EngineTest {
protected:
    DramRefusedTest() : EngineTest(DefaultBoardText() + "fault write 0x03020032\n") {}
};

// The switch completes; the item is named, the log has its values, and the saved state holds
// what the board shows, so that the next start still finds the board as the switch left it.
TEST_F(DramRefusedTest, TheSwitchCompletesAndNamesTheRefusedItem) {
    DebugOutputCapture log;
    ASSERT_TRUE(log.Ready());
    const auto engine = MakeEngine();
    engine->ApplyPreset(1);
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 0, 3}));
    EXPECT_EQ(engine->NotTaken(), std::vector<std::string>{"DRAM Voltage"});
    const std::vector<JournalEntry> journal = machine.Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), JournalEntry{kDram, 2, 2, false, 0}), journal.end());
    EXPECT_TRUE(log.WaitFor("Item 03020032 (DRAM Voltage) did not take: index 2 written, 0 read back\r\n", 2000));
    EXPECT_EQ(NewEngine()->Startup(), TurboStartup::ResumedTurbo);

    engine->RestoreNormal();
    EXPECT_TRUE(engine->NotTaken().empty());

    ClOcItemValueList resumed = {{kDram, 5}, {kVcore, 26}};
    engine->RestoreList(resumed);
    EXPECT_EQ(engine->NotTaken(), std::vector<std::string>{"DRAM Voltage"});
    EXPECT_EQ(BoardValue(kVcore), 26u);
}

// The ratio's entries as the board holds them, each selected in turn.
std::vector<uint32_t> RatioEntries() {
    std::vector<uint32_t> values;
    for (uint32_t entry = 0; entry < 4; ++entry) {
        AcpiSetItemValue(kSelector, entry, 1);
        values.push_back(BoardValue(kRatio));
    }
    return values;
}

void SetRatioEntries(const std::vector<uint32_t>& values) {
    for (uint32_t entry = 0; entry < values.size(); ++entry) {
        AcpiSetItemValue(kSelector, entry, 1);
        AcpiSetItemValue(kRatio, values[entry], 2);
    }
}

// The clock-safe writer ends every ratio write through entry 255, which gives all entries the
// last value: the read-back expects that, so only a write the board refused is named.
TEST(RatioReadBack, ComparesWithWhatTheWriterLeavesInEveryEntry) {
    const struct {
        const char* what;
        std::vector<uint32_t> before, listed, after;
        bool refused, took;
    } cases[] = {
        {"one entry differs", {4, 4, 4, 4}, {4, 4, 9, 4}, {4, 4, 4, 4}, false, true},
        {"every entry its own", {4, 4, 4, 4}, {5, 6, 7, 8}, {8, 8, 8, 8}, false, true},
        {"the board holds the list already", {5, 6, 7, 8}, {5, 6, 7, 8}, {5, 6, 7, 8}, false, true},
        {"the board refuses the ratio", {4, 4, 4, 4}, {5, 6, 7, 8}, {4, 4, 4, 4}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualMachine machine(DefaultBoardText() + (c.refused ? "fault write 0x03000013\n" : ""));
        SetRatioEntries(c.before);
        ClOcItemValueList list;
        for (uint32_t value : c.listed) list.push_back({kRatio, value});
        VdOcPrimaryItemSet::Instance().Apply(list, VdOcRatio::Instance());
        EXPECT_EQ(RatioEntries(), c.after);
        const std::vector<ItemReadBack> items = ReadBackWrites(list);
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(std::all_of(items.begin(), items.end(), [](const ItemReadBack& item) { return item.Took(); }), c.took);
    }
}

// Settings captured with a ratio of its own in each entry come back without a false refusal.
TEST_F(EngineTest, NormalSettingsWithDifferingRatioEntriesAreRestoredWithoutARefusal) {
    SetRatioEntries({5, 6, 7, 8});
    const auto engine = MakeEngine();
    engine->ApplyPreset(1);
    EXPECT_TRUE(engine->NotTaken().empty());
    engine->RestoreNormal();
    EXPECT_EQ(RatioEntries(), (std::vector<uint32_t>{8, 8, 8, 8})) << "the last entry's value, through entry 255";
    EXPECT_TRUE(engine->NotTaken().empty());
}

class DramUnreadableAfterWriteTest : public EngineTest {
protected:
    DramUnreadableAfterWriteTest() : EngineTest(DefaultBoardText() + "fault read 0x03020032\n") {}
};

TEST_F(DramUnreadableAfterWriteTest, AnItemThatCannotBeReadBackIsNamed) {
    DebugOutputCapture log;
    const auto engine = MakeEngine();
    // A list written back at resume (a profile file naming an item the board lacks is refused whole).
    ClOcItemValueList resumed = {{kDram, 4}, {0x7F000001, 9}};
    engine->RestoreList(resumed);
    EXPECT_EQ(engine->NotTaken(), (std::vector<std::string>{"DRAM Voltage", "0x7F000001"}));
    EXPECT_TRUE(log.WaitFor("Item 03020032 (DRAM Voltage) did not take: index 4 written, the item cannot be read\r\n", 2000));
}

}  // namespace
