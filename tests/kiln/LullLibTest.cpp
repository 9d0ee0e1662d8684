// The Lull.dll wrapper against the stand-in beside the tests, a missing DLL and a broken one.
#include "support/PowerTestSupport.h"

#include "kiln/veld/Source/LullLib.h"
#include "support/MessageBoxCatcher.h"
#include "support/VantorProcess.h"

namespace {

TEST_F(PowerTest, MissingDllAnswersNothingSupportedAndNothingKnown) {
    MessageBoxCatcher boxes;
    // No Lull.dll in the machine folder, so loading fails without any box.
    const LullLib lull(machine.Folder() + "\\Lull.dll");
    EXPECT_FALSE(lull.IsLoaded());
    EXPECT_FALSE(lull.IsSupported());
    // Preset to 7 so the test can see both outputs being reset.
    uint32_t action = 7, eventCode = 7;
    EXPECT_FALSE(lull.GetPowerButtonSetting(action, eventCode));
    EXPECT_EQ(action, 0u);
    EXPECT_EQ(eventCode, kNoActionEvent);
    // Setting on an unloaded library must do nothing; the sleep leaves time for any box to appear
    // before the check.
    lull.SetPowerButtonSetting(6, 0);
    Sleep(100);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(PowerTest, DllThatCannotBeLoadedIsReportedOnce) {
    const std::string path = machine.Folder() + "\\Lull.dll";
    // A text file under the DLL's name, so LoadLibrary fails on it.
    std::ofstream(path, std::ios::binary) << "not a library";
    MessageBoxCatcher boxes;
    const LullLib lull(path);
    EXPECT_FALSE(lull.IsLoaded());
    EXPECT_FALSE(lull.IsSupported());
    // Exactly one box, naming the path that failed.
    EXPECT_EQ(boxes.Seen(), std::vector<std::string>{"LoadLibrary Error: Can not load " + path});
    DeleteFileA(path.c_str());
}

TEST_F(PowerTest, StandInIsInitialisedOnceAndReportsItsState) {
    machine.ClearLullJournal();
    const LullLib lull(TestExeFolder() + "Lull.dll");
    ASSERT_TRUE(lull.IsLoaded());
    // Construction alone calls LullInit, exactly once.
    EXPECT_EQ(machine.LullJournal(), std::vector<std::string>{"LullInit"});
    struct Case {
        const char* state;
        bool supported;
        uint32_t level;
    } const cases[] = {{"support 1\nlevel 2\n", true, 2}, {"support 0\nlevel 2\n", false, 0}, {"support 2\nlevel 1\n", false, 0}};
    for (const Case& c : cases) {
        machine.SetLullState(c.state);
        EXPECT_EQ(lull.IsSupported(), c.supported) << c.state;
        if (c.supported) EXPECT_EQ(lull.GetLevel(), c.level) << c.state;
    }
}

TEST_F(PowerTest, ButtonPairComesFromTheSchemesOnVistaAndFromThePolicyOnXp) {
    const LullLib lull(TestExeFolder() + "Lull.dll");
    UserSetsButton(2, 3, 5);
    uint32_t action = 9, eventCode = 9;
    EXPECT_TRUE(lull.GetPowerButtonSetting(action, eventCode));
    EXPECT_EQ((Values{action, eventCode}), Expected({2, 0}, {3, 5}));

    machine.SetLullState(machine.LullState() + "failget 1\n");
    EXPECT_FALSE(lull.GetPowerButtonSetting(action, eventCode));  // unknown, not "does nothing"
    EXPECT_EQ((Values{action, eventCode}), (Values{0, kNoActionEvent}));
}

TEST_F(PowerTest, ToolChangesWhatTheDllReports) {
    const LullLib lull(TestExeFolder() + "Lull.dll");
    const std::string tool = "\"" + TestExeFolder() + "vdlull.exe\"";
    EXPECT_EQ(RunTool(tool + " set level 3"), 0);
    EXPECT_EQ(lull.GetLevel(), 3u);
    EXPECT_EQ(RunTool(tool + " set support 0"), 0);
    EXPECT_FALSE(lull.IsSupported());
    EXPECT_EQ(RunTool(tool + " set button 4 0x80000000"), 0);
    EXPECT_NE(machine.LullState().find("button 4 0x80000000"), std::string::npos);
    // An unknown key makes the tool exit with 2, while every valid command returns 0.
    EXPECT_EQ(RunTool(tool + " set colour 1"), 2);
    EXPECT_EQ(RunTool(tool + " show"), 0);
}

}  // namespace
