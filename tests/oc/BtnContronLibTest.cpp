// The turbo switch engine on the virtual board: checked from the board's journal, the service's
// log and the broadcasts that reach a window of the test.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <thread>

#include "oc/BtnContronLib.h"
#include "oc/ClOcItemProfile.h"
#include "oc/VdAcpi.h"
#include "support/BroadcastRecorder.h"
#include "support/SysCtrlService.h"
#include "support/VirtualMachine.h"

namespace {

constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;
constexpr uint32_t kRatio = 0x03000013, kFrugal = 0x0B060001;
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
    explicit EngineTest(const std::string& board = DefaultBoardText()) : machine(board) {}
    std::unique_ptr<BtnContronLib> MakeEngine(const std::string& lull = TestProgramFolder() + "Lull.dll") {
        auto engine = std::make_unique<BtnContronLib>(lull);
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

TEST_F(EngineTest, UnreadableProfileStillSwitchesOnSoTheNextSwitchRestores) {
    const auto engine = MakeEngine();
    engine->ApplyProfileFile(machine.Folder() + "\\missing.oc");
    EXPECT_TRUE(engine->IsTurboOn());
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_EQ(service.Requests(), Requests{kTurboRequest});
    EXPECT_TRUE(recorder.Received().empty());  // nothing changed, nothing to tell the other programs

    AcpiSetItemValue(kFsb, 120, 2);  // changed behind the engine's back
    engine->RestoreNormal();
    EXPECT_FALSE(engine->IsTurboOn());
    EXPECT_EQ(BoardValue(kFsb), 100u);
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
    engine->FinishForSessionEnd();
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

}  // namespace
