// The real program's settings dialog on the virtual board, opened from the tray icon with real
// input: what Apply stores and the next press uses, a profile file that is gone, and the forms
// and the dialogs' contents made when first needed.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/SkinTestSupport.h"
#include "forms/VdMultiLang.h"
#include "support/RealInput.h"
#include "support/VantorOnTheBoard.h"
#include "WarningScreen.h"

namespace {

// The item/value pairs of a preset level, as the board lists them.
std::vector<std::pair<uint32_t, uint32_t>> PresetPairs(uint32_t level) {
    std::vector<uint32_t> words(1024);
    uint32_t size = uint32_t(words.size() * sizeof(uint32_t));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    if ((AcpiGetChoiceItems(0x05080002, level, words.data(), &size) & 1) == 0) return pairs;
    for (size_t i = 1; i + 1 < size / sizeof(uint32_t) && words[i] != 0xFFFFFFFF; i += 2) pairs.push_back({words[i], words[i + 1]});
    return pairs;
}

// The user sets the program up with the mouse: a click on the tray icon opens the dialog at the
// work area's corner in front; the turbo role, "Turbo 10%" from the profile box and Apply store
// exactly that, and the next press applies that preset; Cancel and the close button store nothing;
// the ordinary role gives the power button its action back.
TEST_P(VantorOnTheBoard, TheTrayClickOpensTheDialogAndApplyStoresWhatWasChosen) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const auto button = [&] { return Vista() ? StandInSchemes() : std::vector<DWORD>{LullButton(machine)}; };
    const std::vector<DWORD> ownAction = button();
    const auto openDialog = [&] {
        ClickTrayIcon();
        return Eventually(DialogReady, 15000);
    };
    ASSERT_TRUE(openDialog());
    const HWND dialog = SettingDialog();
    RECT work = {}, placed = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(dialog, &placed);
    EXPECT_EQ(placed.right, work.right - 20);
    EXPECT_EQ(placed.bottom, work.bottom - 5);
    EXPECT_EQ(GetForegroundWindow(), dialog);

    // Cancel and the close button store nothing.
    const std::set<std::string> before = ValueNames(Hive());
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    ASSERT_TRUE(openDialog());
    ClickMiddleOf(DialogChild("VdButton", 262, 8));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(ValueNames(Hive()), before);
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);

    // The turbo role with "Turbo 10%".
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButton", 213, 261));  // the profile box's arrow
    HWND list = nullptr;
    ASSERT_TRUE(Eventually([&] { return (list = DialogChild("TListBox")) != nullptr && IsWindowVisible(list); }));
    RECT items;
    GetWindowRect(list, &items);
    // Nothing stored selects the last preset, "Turbo 15%": its band in the selection colour gives
    // the item height, and "Turbo 10%" is the item above it.
    int height = 0, top = 0;
    realinput::Settle();
    for (int y = items.top; y < items.bottom; ++y) {
        if (realinput::ScreenPixel(items.left + 3, y) != 0xC75080) continue;
        if (height++ == 0) top = y;
    }
    ASSERT_GT(height, 5);
    realinput::ClickAt(items.left + 30, top - height / 2);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(list); }));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "ButtonAction"), 0u) << "the role minus 1";
    EXPECT_EQ(SettingValue(Hive(), "ProfileType"), 2u);
    EXPECT_EQ(SettingValue(Hive(), "OsdEnabled"), 1u);
    EXPECT_EQ(SettingValue(Hive(), "StatusEnabled"), 1u);
    char name[64] = {};
    DWORD size = sizeof name;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, name, &size);
    EXPECT_STREQ(name, "Turbo 10%");
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 0u) << "the turbo role took the power button's action";
    EXPECT_EQ(button(), (Vista() ? std::vector<DWORD>{0, 0, 0} : std::vector<DWORD>{0}));

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    const auto pairs = PresetPairs(2);
    ASSERT_FALSE(pairs.empty());
    for (const auto& [id, value] : pairs) EXPECT_EQ(BoardValue(id), value) << std::hex << id;

    // "Normal power button" and Apply give the power button its own action back.
    ASSERT_TRUE(openDialog());
    ASSERT_TRUE(ChooseRole(84));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "PowerButtonDisabled"), 1u);
    EXPECT_EQ(button(), ownAction);
}

// A profile another program saved into the profile folder is listed after the presets; chosen
// with the keyboard in the open list and applied, it is the file the next press loads.
TEST_P(VantorOnTheBoard, AProfileFileChosenInTheDialogIsWhatThePressLoads) {
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(folder.empty());
    ShellFiles(FO_DELETE, folder + "\\*.oc");  // only this test's file is listed
    const std::string name = "Saved by the example " + std::to_string(GetCurrentProcessId());
    const std::string file = folder + "\\" + name + ".oc";
    const std::string example = "\"" + TestExeFolder() + "ClOcExample.exe\"";
    const uint32_t dram = Values({kDram})[0];
    ASSERT_NE(dram, 7u);
    ASSERT_EQ(RunTool(example + " set dram 7"), 0);
    ASSERT_EQ(RunTool(example + " save \"" + file + "\""), 0);
    ASSERT_EQ(RunTool(example + " set dram " + std::to_string(dram)), 0);

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    ClickTrayIcon();
    ASSERT_TRUE(Eventually(DialogReady, 15000));
    ASSERT_TRUE(ChooseRole(113));
    ClickMiddleOf(DialogChild("VdButton", 213, 261));  // the profile box's arrow
    HWND list = nullptr;
    ASSERT_TRUE(Eventually([&] { return (list = DialogChild("TListBox")) != nullptr && IsWindowVisible(list); }));
    // Nothing stored selects the last preset; Down chooses the item after it and closes the list.
    realinput::Key(VK_DOWN, true);
    realinput::Key(VK_DOWN, false);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(list); }));
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    char stored[MAX_PATH] = {};
    DWORD size = sizeof stored;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, stored, &size);
    EXPECT_EQ(std::string(stored), name);

    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "vdbutton.exe\" press"), 0);
    ASSERT_TRUE(Eventually(TurboShown, 10000));
    EXPECT_EQ(Values({kDram})[0], 7u) << "the saved profile's DRAM voltage";
    DeleteFileA(file.c_str());
}

// Pixels of the profile box's text colour where the box shows its text (its label, 120 x 28 at
// 85, 257 in the dialog, over the box's dark image).
int ProfileBoxTextPixels() {
    RECT dialog = {};
    GetWindowRect(SettingDialog(), &dialog);
    const realinput::ScreenImage screen = realinput::GrabScreen();
    int text = 0;
    for (int y = dialog.top + 257; y < dialog.top + 257 + 28; ++y)
        for (int x = dialog.left + 85; x < dialog.left + 85 + 120; ++x) {
            const uint8_t* p = screen.At(x, y);
            if (p[0] > 0xB0 && p[1] > 0xB0 && p[2] > 0xB0) ++text;
        }
    return text;
}

using ProfileBoxOnTheBoard = VantorOnTheBoard;

// The stored profile's file goes while the program runs: the dialog then shows an empty profile
// box, an Apply keeps the stored profile, and the next press says the profile cannot be used
// (the warning display) instead of applying another one.
TEST_P(ProfileBoxOnTheBoard, AProfileFileThatIsGoneShowsAnEmptyBoxStaysStoredAndGetsTheWarning) {
    const std::string folder = ProfileFolder();
    ASSERT_FALSE(folder.empty());
    const std::string name = "MyProfile-" + std::to_string(GetCurrentProcessId());
    const std::string file = folder + "\\" + name + ".oc";
    ASSERT_EQ(RunTool("\"" + TestExeFolder() + "ClOcExample.exe\" save \"" + file + "\""), 0);
    ChooseTurboRole(4);  // beyond the board's four presets: the named file
    SHSetValueA(Hive(), kSettingsKey, "ProfileName", REG_SZ, name.c_str(), DWORD(name.size() + 1));
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    const auto openDialog = [] {
        ClickTrayIcon();
        return Eventually(DialogReady, 15000);
    };
    ASSERT_TRUE(openDialog());
    realinput::Settle();
    EXPECT_GT(ProfileBoxTextPixels(), 20) << "the profile's name";
    ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));

    ASSERT_TRUE(DeleteFileA(file.c_str()));
    ASSERT_TRUE(openDialog());
    realinput::Settle();
    EXPECT_EQ(ProfileBoxTextPixels(), 0) << "the box shows a profile that is gone";
    for (int click = 0; click < 2; ++click) ClickMiddleOf(DialogChild("VdCheckBox", 53, 192));  // a change, and back
    ClickMiddleOf(DialogChild("VdButtonTx", 128, 306));  // Apply
    ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    EXPECT_EQ(SettingValue(Hive(), "OsdEnabled"), 1u) << "Apply stored the settings";
    EXPECT_EQ(SettingValue(Hive(), "ProfileType"), 4u);
    char stored[MAX_PATH] = {};
    DWORD size = sizeof stored;
    SHGetValueA(Hive(), kSettingsKey, "ProfileName", nullptr, stored, &size);
    EXPECT_EQ(std::string(stored), name);

    PressExpectingTheWarningOnly(vantor);
}

INSTANTIATE_TEST_SUITE_P(Vista, ProfileBoxOnTheBoard, ::testing::Values(Generation::Vista), GenerationName);

// --- the dialogs' contents, made when first needed ---------------------------------------------

// The dialogs' windows exist from the start, hidden and empty; what they hold is made when first
// needed. Whichever comes first, the settings dialog must open whole.
class DialogsMadeOnTheBoard : public VantorOnTheBoard {
protected:
    static int ChildWindows(HWND window) {
        int count = 0;
        EnumChildWindows(
            window,
            [](HWND, LPARAM param) -> BOOL {
                ++*reinterpret_cast<int*>(param);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&count));
        return count;
    }
    // Opened with a real click on the tray icon: each control on the screen is its PNG over the
    // dialog's skin in the look the role `role` gives it; Cancel closes it.
    static void ExpectOpenedWhole(int role) {
        ClickTrayIcon();
        ASSERT_TRUE(Eventually(DialogReady, 15000));
        realinput::MouseTo(5, 700);  // no control in its mouse-over look
        realinput::Settle();
        RECT dialog = {};
        GetWindowRect(SettingDialog(), &dialog);
        TBitmap skin;
        skintest::LoadResourceBitmap("setting_bg.bmp", skin);
        const struct {
            const char* png;
            int x, y;
        } looks[] = {{role == 0 ? "radio_o.png" : "radio_n.png", 150, 84},
                     {role == 1 ? "radio_o.png" : "radio_n.png", 150, 113},
                     {role == 1 ? "turbo_red.png" : "turbo_black.png", 30, 52},
                     {role == 1 ? "arrow_n.png" : "arrow_un.png", 213, 261}};
        for (const auto& look : looks) {
            const Pixels expected = skintest::ExpectedSkin(skin, look.png, look.x, look.y);
            const RECT place = {dialog.left + look.x, dialog.top + look.y, dialog.left + look.x + expected.width,
                                dialog.top + look.y + expected.height};
            int mismatches = -1;
            Eventually([&] { return (mismatches = skintest::Mismatches(ReadScreen(place), expected)) == 0; });
            EXPECT_EQ(mismatches, 0) << look.png << " at " << look.x << "," << look.y;
        }
        ClickMiddleOf(DialogChild("VdButtonTx", 218, 306));  // Cancel
        ASSERT_TRUE(Eventually([] { return !IsWindowVisible(SettingDialog()); }, 10000));
    }
};

TEST_P(DialogsMadeOnTheBoard, TheSettingsDialogOpenedFirstAfterStartIsWholeAndReopensSo) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    EXPECT_EQ(ChildWindows(SettingDialog()), 0) << "its controls are made at its first opening";
    EXPECT_EQ(ChildWindows(WarningWindow()), 0) << "its buttons are made when it first shows";
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(1));
    EXPECT_EQ(ChildWindows(WarningWindow()), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(1)) << "the second opening reuses what the first made";
}

// The warning comes first, made over its own skin; the dialog opened after it shows the role now
// in force, which the warning's check changed while the dialog had nothing to load it into.
TEST_P(DialogsMadeOnTheBoard, TheSettingsDialogOpenedFirstAfterTheWarningShowedIsWhole) {
    ChooseTurboRole(1);
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    GiveActionBack();
    const HWND warning = WarningWindow();
    ASSERT_TRUE(Eventually([&] { return IsWindowVisible(warning) != FALSE; }, 7000));
    ExpectWarningAtTheCorner(warning);
    const Pixels expected = ExpectedMessage(kiln::VdMultiLang::Instance().Text("PowBtnConfigAltered"), DEFAULT_CHARSET);
    EXPECT_TRUE(Eventually([&] { return MessageOnScreen().bgra == expected.bgra; }, 2000));
    EXPECT_EQ(ChildWindows(SettingDialog()), 0) << "the warning made nothing of the settings dialog";
    ClickInWarning(kWarningOk);
    ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(warning); }, 3000));
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedWhole(0));
    EXPECT_TRUE(vantor.Running());
}

INSTANTIATE_TEST_SUITE_P(Vista, DialogsMadeOnTheBoard, ::testing::Values(Generation::Vista), GenerationName);
// The forms start-up made, each hidden: the shadows owned by their dialogs, the settings shadow
// prepared at the settings dialog's place.
TEST(VantorForms, EveryFormExistsHiddenAfterStartUpWithItsShadowOwnedAndPrepared) {
    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    std::vector<std::pair<std::string, HWND>> forms;
    auto collect = [](HWND window, LPARAM param) -> BOOL {
        auto* found = reinterpret_cast<std::pair<DWORD, std::vector<std::pair<std::string, HWND>>*>*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        char cls[64] = {};
        GetClassNameA(window, cls, sizeof cls);
        if (pid == found->first && std::string(cls) != "TApplication") found->second->push_back({cls, window});
        return TRUE;
    };
    std::pair<DWORD, std::vector<std::pair<std::string, HWND>>*> search{vantor.ProcessId(), &forms};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    const std::vector<std::string> order = {"TMainForm", "TSettingForm", "TSettingShadowForm", "TStatusForm", "TOsdForm",
                                            "TPwrBtnChangeFrom", "TPwrBtnChangeShadow"};
    std::vector<std::string> classes;
    for (const auto& form : forms) {
        if (std::find(order.begin(), order.end(), form.first) == order.end()) continue;  // helper windows
        classes.push_back(form.first);
        EXPECT_FALSE(IsWindowVisible(form.second)) << form.first;
    }
    // Newest on top: the order of creation read from the bottom up.
    std::reverse(classes.begin(), classes.end());
    EXPECT_EQ(classes, order);
    const HWND setting = FindWindowA("TSettingForm", "Setting");
    const HWND settingShadow = FindWindowA("TSettingShadowForm", nullptr);
    EXPECT_EQ(GetWindow(settingShadow, GW_OWNER), setting);
    EXPECT_EQ(GetWindow(FindWindowA("TPwrBtnChangeShadow", nullptr), GW_OWNER), WarningWindow());
    RECT dialog = {}, shadow = {};
    GetWindowRect(setting, &dialog);
    GetWindowRect(settingShadow, &shadow);
    EXPECT_EQ(shadow.left, dialog.left);
    EXPECT_EQ(shadow.top, dialog.top);
    EXPECT_NE(GetWindowLongPtrA(settingShadow, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
}

INSTANTIATE_TEST_SUITE_P(Generations, VantorOnTheBoard, ::testing::Values(Generation::Vista, Generation::Xp), GenerationName);

}  // namespace
