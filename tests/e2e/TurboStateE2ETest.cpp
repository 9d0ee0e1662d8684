// The real program's turbo state across its end, on the virtual board: killed or closed in turbo,
// settings changed while it was not running, a state file held open, set aside or older than the
// machine's start, and items the board refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "component/DynamicLink.h"
#include "component/Handles.h"
#include "forms/VdMultiLang.h"
#include "support/VantorOnTheBoard.h"

namespace {

// --- the turbo state across the program's end ------------------------------------------------------

// The state file does not depend on the Windows generation: these run as Vista runs them.
using TurboStateOnTheBoard = VantorOnTheBoard;

// Ended in turbo, killed or closed: the next start shows turbo without writing anything, and
// the next press writes back the values the board had before the first switch.
TEST_P(TurboStateOnTheBoard, EndedInTurboItComesBackInTurboAndThePressRestoresTheFirstValues) {
    ChooseTurboRole(1);
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed" : "closed");
        const std::vector<uint32_t> normal = Values({kFsb, kVcore, kDram, kNb});
        ASSERT_NO_FATAL_FAILURE(RunEndingInTurbo(kill ? End::Killed : End::Closed));
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
        ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 2, 3}));
        machine.ClearJournal();
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
        EXPECT_TRUE(IsWindowVisible(StatusWindow()));
        EXPECT_TRUE(WritesBy(machine, vantor).empty()) << "nothing is written at start-up";

        ASSERT_EQ(RunTool(Tool() + " press"), 0);
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), normal);
        const std::vector<JournalEntry> writes = WritesBy(machine, vantor);
        for (const JournalEntry& wrote : {Wrote(kFsb, normal[0]), Wrote(kVcore, normal[1]), Wrote(kDram, normal[2]), Wrote(kNb, normal[3])})
            EXPECT_NE(std::find(writes.begin(), writes.end(), wrote), writes.end()) << wrote;
        EXPECT_FALSE(IsWindowVisible(StatusWindow()));
        EXPECT_FALSE(Exists(StatePath()));
    }
}

// Another program changed the DRAM voltage through ClOcLib.dll while Vantor was not running: the
// other items are still in turbo, a balloon names the changed one, and the press restores the
// other items' normal values and leaves the DRAM voltage as the other program set it.
TEST_P(TurboStateOnTheBoard, OneSettingChangedWhileItWasNotRunningKeepsTheOthersNormalValues) {
    ChooseTurboRole(1);
    ASSERT_NO_FATAL_FAILURE(RunEndingInTurbo(End::Closed));
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" set dram 7"), 0);
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    std::string expected = kiln::VdMultiLang::Instance().Text("NormalChanged");
    expected.replace(expected.find("%1"), 2, "DRAM Voltage");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_FALSE(Exists(StatePath() + ".bad"));

    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{100, 25, 7, 2}; }, 10000))
        << Values({kFsb, kVcore, kDram, kNb})[2];
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(Exists(StatePath()));
}

// A state file another program holds open (a backup tool) is not damaged: the program says once
// that it cannot read it yet, a press meanwhile gets the warning and switches nothing, and once
// the file is free the next check resumes turbo, whose press brings back the normal values.
TEST_P(TurboStateOnTheBoard, AStateFileHeldOpenIsReadOnceItIsFree) {
    ChooseTurboRole(1);
    ASSERT_NO_FATAL_FAILURE(RunEndingInTurbo(End::Closed));
    const std::string saved = ReadTextFile(StatePath());
    UniqueHandle held(CreateFileA(StatePath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const std::string expected = kiln::VdMultiLang::Instance().Text("StateUnreadable");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
    const size_t heard = service.Requests().size();
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return IsWindowVisible(OsdWindow()) != FALSE; }));
    EXPECT_TRUE(Eventually([] { return !IsWindowVisible(OsdWindow()); }, 16000)) << "the warning, held 10 s, faded 2.5 s";
    EXPECT_FALSE(Eventually([&] { return service.Requests().size() != heard || !WritesBy(machine, vantor).empty(); }, 5000));
    EXPECT_EQ(RedPixelsOnScreen(), 0);
    held.reset();
    EXPECT_EQ(ReadTextFile(StatePath()), saved);
    EXPECT_FALSE(Exists(StatePath() + ".bad"));

    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }, 10000)) << "resumed at the next 5 s check";
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    ASSERT_EQ(RunTool(Tool() + " press"), 0);
    EXPECT_TRUE(Eventually([] { return Values({kFsb, kVcore, kDram, kNb}) == std::vector<uint32_t>{100, 25, 0, 2}; }, 10000));
    EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
    EXPECT_FALSE(Exists(StatePath()));
}

// The machine restarted while turbo was on and the board came back with its own values, the
// saved normal ones: turbo is off without a word, the state goes and nothing is set aside.
TEST_P(TurboStateOnTheBoard, ARestartWhoseBoardHoldsTheNormalValuesIsQuiet) {
    ChooseTurboRole(1);
    ASSERT_NO_FATAL_FAILURE(RunEndingInTurbo(End::Killed));
    DeleteFileA(machine.StatePath().c_str());  // the board's power-on values
    ASSERT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{100, 25, 0, 2}));
    ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
    machine.ClearJournal();

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_FALSE(Eventually([] { return !BalloonText().empty(); }, 5000)) << BalloonText();
    EXPECT_FALSE(Exists(StatePath()));
    EXPECT_FALSE(Exists(StatePath() + ".bad"));
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
    EXPECT_EQ(RedPixelsOnScreen(), 0);
}

// The moment the machine started, as the system tells it (UTC FILETIME).
uint64_t BootTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto tickCount64 = ProcAddress<ULONGLONG(WINAPI*)()>("kernel32.dll", "GetTickCount64");
    return (uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - tickCount64() * 10000;
}

// The saved state as if written in 2000, before the machine's last start; whether it records a clean end.
bool BackdateState() {
    const std::string text = ReadTextFile(StatePath());
    TurboState state;
    if (!DecodeTurboState(reinterpret_cast<const uint8_t*>(text.data()), text.size(), state)) return false;
    state.savedAt = 0x01BF53EB256D4000;  // 2000-01-01
    if (state.savedAt >= BootTime()) return false;
    const std::vector<uint8_t> bytes = EncodeTurboState(state);
    std::ofstream(StatePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return state.cleanEnd;
}

// Turbo was on when the machine went down (killed: no clean end) and the state is older than the
// machine's start: the program writes the normal values at start and says why. Ended cleanly
// (the close command), the same old state resumes turbo.
TEST_P(TurboStateOnTheBoard, TurboFromBeforeTheLastStartIsSwitchedOffUnlessTheProgramEndedCleanly) {
    ChooseTurboRole(1);
    for (bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "ended cleanly" : "went down");
        ASSERT_NO_FATAL_FAILURE(RunEndingInTurbo(clean ? End::Closed : End::Killed));
        EXPECT_EQ(BackdateState(), clean);
        ASSERT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000)) << "the ended program's icon is gone";
        machine.ClearJournal();

        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        if (clean) {
            EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() > 20; }));
            EXPECT_TRUE(WritesBy(machine, vantor).empty());
            ASSERT_EQ(RunTool(Tool() + " press"), 0);
            EXPECT_TRUE(Eventually([] { return RedPixelsOnScreen() == 0; }, 10000));
        } else {
            const std::string expected = kiln::VdMultiLang::Instance().Text("TurboOffAfterCrash");
            EXPECT_TRUE(Eventually([&] { return BalloonText() == expected; }, 10000)) << BalloonText();
            EXPECT_FALSE(WritesBy(machine, vantor).empty());
            EXPECT_EQ(RedPixelsOnScreen(), 0);
        }
        EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{100, 25, 0, 2}));
        EXPECT_FALSE(Exists(StatePath()));
    }
}

// A file that is not a turbo state: set aside with a balloon, nothing written.
TEST_P(TurboStateOnTheBoard, AForeignStateFileIsSetAside) {
    CreateDirectoryA(StateFolder().c_str(), nullptr);
    std::ofstream(StatePath(), std::ios::binary) << "not a turbo state";
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_TRUE(Eventually([] { return !BalloonText().empty(); }, 10000));
    EXPECT_EQ(ReadTextFile(StatePath() + ".bad"), "not a turbo state");
    EXPECT_TRUE(WritesBy(machine, vantor).empty());
}

// A board that refuses the DRAM voltage: the press completes, the journal shows the refusal and a
// balloon in the user's language names the item.
TEST_P(TurboStateOnTheBoard, AnItemTheBoardRefusesIsNamedInABalloon) {
    std::ofstream(machine.BoardPath(), std::ios::binary) << DefaultBoardText() << "\nfault write 0x03020032\n";
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    machine.ClearJournal();
    PressIntoTurbo();
    EXPECT_EQ(Values({kFsb, kVcore, kDram, kNb}), (std::vector<uint32_t>{110, 30, 0, 3}));
    const std::vector<JournalEntry> journal = machine.Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), JournalEntry{kDram, 2, 2, false, 0}), journal.end());
    std::string text = kiln::VdMultiLang::Instance().Text("SettingsNotTaken");
    text.replace(text.find("%1"), 2, "DRAM Voltage");
    EXPECT_TRUE(Eventually([&] { return BalloonText() == text; }, 10000)) << BalloonText();
}

INSTANTIATE_TEST_SUITE_P(Vista, TurboStateOnTheBoard, ::testing::Values(Generation::Vista), GenerationName);

}  // namespace
