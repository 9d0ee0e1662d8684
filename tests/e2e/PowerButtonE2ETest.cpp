// The real program and the power button's action, as each Windows generation runs it: the
// settings left at the first start, and the warning when something else gives the power button
// its action back.
#include <gtest/gtest.h>

#include "forms/VdMultiLang.h"
#include "support/VantorOnTheBoard.h"
#include "WarningScreen.h"

namespace {

// The first start on every generation, Windows 10 included: Vantor.exe's manifest declares
// Windows up to 8.1, so Windows 10 reports 6.3 and the settings stay in the user's hive.
using VantorFirstStart = VantorOnTheBoard;

// A fresh machine whose power schemes disagree (Vista: do nothing, sleep, shut down; XP: sleep):
// the first start leaves the button alone and backs nothing up; the turbo role takes the action
// away, and the ordinary role gives each scheme its own action back, which later starts keep.
TEST_P(VantorFirstStart, FirstStartChangesNoSchemeAndTheTurboRoleGivesEachSchemeItsOwnBack) {
    const std::vector<DWORD> disagreeing = {0, 1, 3};
    SetStandInSchemes(disagreeing);
    machine.SetLullState("support 1\nlevel 0\nbutton 2 0x00000000\n");
    const auto button = [&] { return Vista() ? StandInSchemes() : std::vector<DWORD>{LullButton(machine)}; };
    const std::vector<DWORD> before = button();
    const std::vector<DWORD> takenAway = Vista() ? std::vector<DWORD>{0, 0, 0} : std::vector<DWORD>{0};
    const std::string applyRole = "\"" + TestExeFolder() + "apply_role.exe\"";
    {
        VantorProcess vantor;
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_EQ(button(), before) << "the first start";
        EXPECT_EQ(ValueNames(Hive()), std::set<std::string>{"PowerButtonDisabled"}) << "no backup";
        EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
        if (Vista()) EXPECT_TRUE(ValueNames(HKEY_LOCAL_MACHINE).empty());

        ASSERT_EQ(RunTool(applyRole + " 1"), 0);
        EXPECT_EQ(button(), takenAway);
        ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
        EXPECT_TRUE(Eventually([&] { return service.Requests().size() == 1; }, 10000)) << "the press switches turbo";
        vantor.PostCloseCommand();
        ASSERT_TRUE(vantor.WaitForExit(10000));
    }
    {
        VantorProcess vantor;  // a start in the turbo role keeps the action away
        ASSERT_TRUE(vantor.Started());
        ASSERT_TRUE(vantor.RoundTrip());
        EXPECT_EQ(button(), takenAway);
        ASSERT_EQ(RunTool(applyRole + " 0"), 0);
        EXPECT_EQ(button(), before) << "each scheme's own action back";
        vantor.PostCloseCommand();
        ASSERT_TRUE(vantor.WaitForExit(10000));
    }
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(button(), before) << "a start in the ordinary role";
}
TEST_P(VantorOnTheBoard, ActionGivenBackByTheUserEndsTheTurboRoleWithinTheCheckTimersPeriod) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u);
    GiveActionBack();
    EXPECT_TRUE(Eventually([&] { return SettingValue(Hive(), "PowerButtonDisabled") == 1; }, 7000));
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonAction"), Vista() ? 1u : 2u);  // the user's choice is the one to restore
    EXPECT_TRUE(vantor.Running());
}


TEST_P(VantorOnTheBoard, WarningShowsOncePerChangeAtTheCornerInTheUsersLanguageAndItsButtonsHideIt) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const HWND warning = WarningWindow();
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(IsWindowVisible(warning));
    const std::string text = kiln::VdMultiLang::Instance().Text("PowBtnConfigAltered");
    ASSERT_GT(text.size(), 20u);
    struct Hide {
        const char* button;
        POINT centre;  // in the dialog
    };
    for (const Hide& hide : {Hide{"OK", kWarningOk}, Hide{"close", kWarningClose}}) {
        GiveActionBack();
        ASSERT_TRUE(Eventually([&] { return IsWindowVisible(warning) != FALSE; }, 7000)) << hide.button;
        ExpectWarningAtTheCorner(warning);
        const Pixels expected = ExpectedMessage(text, DEFAULT_CHARSET);
        EXPECT_TRUE(Eventually([&] { return MessageOnScreen().bgra == expected.bgra; }, 2000)) << hide.button;
        ClickInWarning(hide.centre);
        EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(warning); }, 3000)) << hide.button;
        // One warning for one change: the next checks find nothing new.
        Sleep(6000);
        EXPECT_FALSE(IsWindowVisible(warning)) << hide.button;
        EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
        // The user chooses the turbo role again, and the next change warns again.
        ChooseTurboRole(1);
    }
    EXPECT_TRUE(vantor.Running());
}

TEST_P(VantorOnTheBoard, WithTheOrdinaryRoleAGivenBackActionWarnsOfNothing) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ASSERT_NE(WarningWindow(), nullptr);
    GiveActionBack();
    Sleep(6000);
    EXPECT_TRUE(vantor.RoundTrip());
    EXPECT_FALSE(IsWindowVisible(WarningWindow()));
}

INSTANTIATE_TEST_SUITE_P(Generations, VantorOnTheBoard, ::testing::Values(Generation::Vista, Generation::Xp), GenerationName);
INSTANTIATE_TEST_SUITE_P(Generations, VantorFirstStart,
                         ::testing::Values(Generation::Vista, Generation::Xp, Generation::Windows10), GenerationName);

}  // namespace
