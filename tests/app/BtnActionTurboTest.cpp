// The turbo action with the real feedback windows and thread, the engine on the virtual board,
// the settings in the registry and the Lull.dll stand-in; only the tray is a recorder.
#include "support/FeedbackWindows.h"

#include "app/BtnActionTurbo.h"
#include "app/PowerButtonSetting.h"
#include "app/ProductPorts.h"
#include "kiln/veld/Source/LullLib.h"
#include "oc/BtnContronLib.h"
#include "oc/ClOcItemProfile.h"
#include "support/ProfileCases.h"
#include "support/SysCtrlService.h"
#include "support/VirtualMachine.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new FeedbackEnvironment);

constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;
constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";

// A file in the shared profile folder for the life of the object, its first `keep` bytes written.
struct ProfileFile {
    explicit ProfileFile(std::vector<uint8_t> bytes, size_t keep = SIZE_MAX)
        : name("test-" + std::to_string(GetCurrentProcessId())), path(ProfileFolder() + name + ".oc") {
        bytes.resize(std::min(keep, bytes.size()));
        profilecases::WriteFileBytes(path, bytes);
    }
    ~ProfileFile() { DeleteFileA(path.c_str()); }
    const std::string name, path;
};

class TrayRecorder : public MainWindowPort {
public:
    void SetTrayClick(std::function<void()>) override {}
    void SetTrayState(int index) override {
        states.push_back(index);
        threads.push_back(GetCurrentThreadId());
    }
    void EnableCheckTimer(bool) override {}
    void ShowBalloon(const std::string& text) override { balloons.push_back(text); }
    std::vector<int> states;
    std::vector<std::string> balloons;
    std::vector<DWORD> threads;
};

// A top-level window of the maker's energy-saving program, on this thread.
class EnergySaver {
public:
    explicit EnergySaver(const char* title) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TMainForm";
        RegisterClassA(&wc);
        m_window = CreateWindowExA(0, "TMainForm", title, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~EnergySaver() { DestroyWindow(m_window); }
    EnergySaver(const EnergySaver&) = delete;
    EnergySaver& operator=(const EnergySaver&) = delete;
    HWND Handle() const { return m_window; }
    // The notices queued for the window: wParam of each WM_USER+31.
    std::vector<WPARAM> Notices() const {
        std::vector<WPARAM> seen;
        MSG msg;
        while (PeekMessageA(&msg, m_window, WM_USER + 31, WM_USER + 31, PM_REMOVE)) seen.push_back(msg.wParam);
        return seen;
    }

private:
    HWND m_window = nullptr;
};

std::vector<uint32_t> Values() {
    std::vector<uint32_t> values;
    for (uint32_t id : {kFsb, kVcore, kDram, kNb}) values.push_back(BoardValue(id));
    return values;
}

class TurboAction : public ::testing::Test {
protected:
    explicit TurboAction(const std::string& board = DefaultBoardText()) : machine(board) {
        SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
        OsdManipulator::Instance().HideStatus();
    }
    ~TurboAction() override { SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey); }

    BtnActionTurbo& Action() {
        if (!m_action) {
            m_engine = std::make_unique<BtnContronLib>(TestProgramFolder() + "Lull.dll", machine.TurboStatePath());
            m_lull = std::make_unique<LullLib>(TestProgramFolder() + "Lull.dll");
            m_action = std::make_unique<BtnActionTurbo>(*m_engine, settings, m_feedback, *m_lull, tray, m_texts,
                                                       [this](DWORD ms) { pauses.push_back(ms); });
            machine.ClearJournal();
        }
        return *m_action;
    }
    BtnContronLib& Engine() { return (Action(), *m_engine); }
    void Choose(bool osd, bool status, uint32_t profileType) {
        settings.SetOsdEnabled(osd);
        settings.SetStatusEnabled(status);
        settings.SetProfileType(profileType);
    }
    // A press and its switch, with the step recorder watching.
    void PressAndWait() {
        pressTick = timeGetTime();
        Action().Press();
        OsdManipulator::Instance().WaitForAnimationEnd();
    }
    // A press whose profile cannot be used: the warning, nothing written, the service hears
    // nothing, turbo, the tray and the status window stay off.
    void PressExpectingTheWarningOnly() {
        EXPECT_FALSE(Action().IsProfileUsable());
        Action().Press();
        EXPECT_TRUE(g_OsdForm->Visible());
        EXPECT_EQ(OsdLayout::Instance().Shown(), osdWarning);
        OsdManipulator::Instance().WaitForAnimationEnd();
        EXPECT_TRUE(machine.Journal().empty());
        EXPECT_TRUE(service.Requests().empty());
        EXPECT_TRUE(tray.states.empty());
        EXPECT_FALSE(g_StatusForm->Visible());
        EXPECT_FALSE(Engine().IsTurboOn());
    }

    VirtualMachine machine;
    SysCtrlService service;
    PowerButtonSetting& settings = PowerButtonSetting::Instance();
    TrayRecorder tray;
    StepRecorder recorder;
    std::vector<DWORD> pauses;
    DWORD pressTick = 0;

private:
    std::unique_ptr<BtnContronLib> m_engine;
    std::unique_ptr<LullLib> m_lull;
    OsdManipulator& m_feedback = OsdManipulator::Instance();
    MultiLangTexts m_texts;
    std::unique_ptr<BtnActionTurbo> m_action;
};

// Both displays off: nothing shows, the preset is written once the 2.5 s fade of no window is
// over, and the second press restores the normal values.
TEST_F(TurboAction, WithoutDisplaysTheSwitchStillWaitsForTheFade) {
    Choose(false, false, 1);
    const std::vector<uint32_t> normal = Values();
    recorder.steps.clear();
    Action().Press();
    EXPECT_FALSE(g_OsdForm->Visible());
    EXPECT_FALSE(g_StatusForm->Visible());
    EXPECT_EQ(Values(), normal) << "nothing is written before the fade is over";
    OsdManipulator::Instance().WaitForAnimationEnd();
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_TRUE(Engine().IsTurboOn());
    EXPECT_FALSE(g_StatusForm->Visible());
    EXPECT_EQ(tray.states, std::vector<int>{1});
    ASSERT_FALSE(recorder.steps.empty());
    EXPECT_EQ(recorder.steps.front().target, fadeNothing);
    EXPECT_GE(recorder.steps.back().elapsed, 45 * kFadeStepMs) << "the windowless fade ran its course first";

    Action().Press();
    OsdManipulator::Instance().WaitForAnimationEnd();
    EXPECT_EQ(Values(), normal);
    EXPECT_FALSE(Engine().IsTurboOn());
    EXPECT_EQ(tray.states, (std::vector<int>{1, 0}));
    EXPECT_EQ(service.Requests(), (std::vector<std::string>{kTurboRequest, kNormalRequest}));
}

// With the status setting on, turbo on ends with the status window at 120 and turbo off hides it.
TEST_F(TurboAction, StatusWindowFollowsTurbo) {
    Choose(true, true, 1);
    PressAndWait();
    EXPECT_FALSE(g_OsdForm->Visible());
    EXPECT_TRUE(g_StatusForm->Visible());
    EXPECT_EQ(StatusLayout::Instance().Alpha(), 120);
    PressAndWait();
    EXPECT_FALSE(g_StatusForm->Visible());
    EXPECT_EQ(tray.states, (std::vector<int>{1, 0}));
    // The switch ran on the feedback thread; the tray and the status window were handed to this one.
    EXPECT_EQ(tray.threads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
}

// A profile file that is no whole profile of the board (six bytes, or a header without records):
// the warning, as for a preset that cannot be used.
TEST_F(TurboAction, ProfileFileThatCannotBeAppliedShowsTheWarningOnly) {
    const struct {
        const char* what;
        size_t keep;
    } cases[] = {{"six bytes", 6}, {"no records", SIZE_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileFile file(profilecases::Header("VDOC", 1, 0), c.keep);
        Choose(true, true, Engine().PresetCount());
        settings.SetProfileName(file.name);
        PressExpectingTheWarningOnly();
    }
}

// A profile that passed at the press but is damaged during the fade is not applied: the machine,
// the tray and the status window stay normal.
TEST_F(TurboAction, ProfileDamagedDuringTheFadeLeavesTheMachineNormal) {
    const ProfileFile file(EncodeProfile(profilecases::FittingPairs()));
    Choose(false, true, Engine().PresetCount());
    settings.SetProfileName(file.name);
    Action().Press();
    profilecases::WriteFileBytes(file.path, profilecases::Header("VDOC", 1, 3));
    OsdManipulator::Instance().WaitForAnimationEnd();
    EXPECT_TRUE(machine.ValueWrites().empty());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(tray.states, std::vector<int>{0}) << "the tray shows what the engine holds";
    EXPECT_FALSE(g_StatusForm->Visible()) << "the status window faded in for the switch that did not come";
    EXPECT_FALSE(Engine().IsTurboOn());
}

// The session ends while turbo is on: the switch back is refused, and the tray and the status
// window go on showing turbo, as the board holds it; once the end is called off it switches.
TEST_F(TurboAction, ASwitchRefusedAtTheSessionsEndLeavesTurboShown) {
    Choose(false, true, 1);
    const std::vector<uint32_t> normal = Values();
    PressAndWait();
    ASSERT_TRUE(Engine().IsTurboOn());
    Engine().FinishForEnd();
    PressAndWait();
    EXPECT_TRUE(Engine().IsTurboOn());
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 2, 3}));
    EXPECT_TRUE(g_StatusForm->Visible());
    EXPECT_EQ(tray.states, (std::vector<int>{1, 1}));
    Engine().CancelSessionEnd();
    PressAndWait();
    EXPECT_EQ(Values(), normal);
    EXPECT_FALSE(g_StatusForm->Visible());
    EXPECT_EQ(tray.states, (std::vector<int>{1, 1, 0}));
}

// A preset whose FSB lies below the current one: the warning only.
TEST_F(TurboAction, PresetBelowTheCurrentFsbShowsTheWarningOnly) {
    AcpiSetItemValue(kFsb, 115, 2);
    machine.ClearJournal();
    Choose(true, true, 1);
    PressExpectingTheWarningOnly();
}

// The board refuses the DRAM voltage: the switch completes, and a balloon in the user's language
// names the item; the way back writes only what takes, so it names nothing.
class RefusingBoard : public TurboAction {
protected:
    RefusingBoard() : TurboAction(DefaultBoardText() + "fault write 0x03020032\n") {}
};

TEST_F(RefusingBoard, TheSwitchCompletesAndTheBalloonNamesTheRefusedItem) {
    Choose(false, false, 1);
    PressAndWait();
    EXPECT_TRUE(Engine().IsTurboOn());
    EXPECT_EQ(Values(), (std::vector<uint32_t>{110, 30, 0, 3}));
    EXPECT_EQ(tray.states, std::vector<int>{1});
    const std::vector<JournalEntry> journal = machine.Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), JournalEntry{kDram, 2, 2, false, 0}), journal.end());
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_NE(tray.balloons[0].find("DRAM Voltage"), std::string::npos) << tray.balloons[0];
    EXPECT_EQ(tray.balloons[0].find("Error 737"), std::string::npos) << tray.balloons[0];

    PressAndWait();
    EXPECT_FALSE(Engine().IsTurboOn());
    EXPECT_EQ(tray.states, (std::vector<int>{1, 0}));
    EXPECT_EQ(tray.balloons.size(), 1u);
}

TEST_F(TurboAction, ProfileUsability) {
    struct Row {
        uint32_t fsb, type;
        bool usable;
    };
    // Beyond the presets, the named profile file: missing here.
    const Row rows[] = {{100, 0, true}, {100, 1, true}, {115, 1, false}, {115, 2, true}, {140, 3, false}, {140, 4, false}, {140, 99, false}};
    settings.SetProfileName("no such profile");
    for (const Row& r : rows) {
        AcpiSetItemValue(kFsb, r.fsb, 2);
        settings.SetProfileType(r.type);
        EXPECT_EQ(Action().IsProfileUsable(), r.usable) << "fsb " << r.fsb << " type " << r.type;
    }
    const ProfileFile file(EncodeProfile(profilecases::FittingPairs()));
    settings.SetProfileName(file.name);
    EXPECT_TRUE(Action().IsProfileUsable()) << "a whole profile of the board, whatever the FSB";
}

// The energy-saving program is told only when a level is set and it runs; the wait comes only
// after a notice.
TEST_F(TurboAction, EnergySaverNotice) {
    struct Row {
        const char* lull;
        bool bravura, cantor;
        int toBravura, toCantor;
    };
    const Row rows[] = {
        {"support 1\nlevel 0\n", true, true, 0, 0},
        {"support 1\nlevel 2\n", true, true, 1, 0},
        {"support 1\nlevel 2\n", false, true, 0, 1},
        {"support 1\nlevel 2\n", false, false, 0, 0},
        {"support 0\nlevel 2\n", true, true, 0, 0},
    };
    Choose(false, false, 1);
    for (const Row& r : rows) {
        machine.SetLullState(std::string(r.lull) + "button 0 0x80000000\n");
        std::unique_ptr<EnergySaver> bravura, cantor;
        if (r.bravura) bravura = std::make_unique<EnergySaver>("Bravura");
        if (r.cantor) cantor = std::make_unique<EnergySaver>("Cantor");
        pauses.clear();
        Action().TurboOnStep(0);
        const size_t toBravura = bravura ? bravura->Notices().size() : 0;
        const size_t toCantor = cantor ? cantor->Notices().size() : 0;
        EXPECT_EQ(toBravura, size_t(r.toBravura)) << r.lull;
        EXPECT_EQ(toCantor, size_t(r.toCantor)) << r.lull;
        EXPECT_EQ(pauses, r.toBravura + r.toCantor ? std::vector<DWORD>{500} : std::vector<DWORD>{}) << r.lull;
        Action().TurboOffStep(0);
    }
}

TEST_F(TurboAction, NoticeCarriesTheSignature) {
    machine.SetLullState("support 1\nlevel 1\nbutton 0 0x80000000\n");
    Choose(false, false, 1);
    EnergySaver bravura("Bravura");
    EXPECT_EQ(FindEnergySaverWindow(), bravura.Handle());
    Action().TurboOnStep(0);
    EXPECT_EQ(bravura.Notices(), std::vector<WPARAM>{0x55});
}

}  // namespace
