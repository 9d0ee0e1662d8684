// The warning with a Japanese user interface. ctest runs this program with a Japanese locale, so
// this process and the program it starts take Japanese as the user's language and Shift-JIS as
// their code page, as on a Japanese Windows.
#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>

#include "forms/VdMultiLang.h"
#include "support/SchemeStandIn.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"
#include "WarningScreen.h"

namespace {

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";

class JapaneseWarning : public ::testing::Test {
protected:
    JapaneseWarning() {
        // The turbo role as the settings dialog leaves it (the user's hive: Wine reports Windows 7).
        const std::pair<const char*, DWORD> settings[] = {{"ButtonAction", 0},      {"PowerButtonDisabled", 0},
                                                          {"ProfileType", 1},       {"PowerButtonAction", 3},
                                                          {"PowerButtonEventCode", 0}};
        for (const auto& [name, value] : settings) SHSetValueA(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value);
        SetStandInSchemes({0, 0, 0});
    }
    ~JapaneseWarning() override {
        SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
        ResetStandInSchemes();
    }
    VirtualMachine machine;
};

TEST_F(JapaneseWarning, TheWarningShowsTheShiftJisTextInAJapaneseFont) {
    ASSERT_EQ(kiln::VdMultiLang::Instance().LanguageName(), "Japanese") << "not run in a Japanese locale";
    const std::string text = kiln::VdMultiLang::Instance().Text("PowBtnConfigAltered");
    ASSERT_TRUE(std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
    std::string questionMarks = text;
    std::replace_if(questionMarks.begin(), questionMarks.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
    const Pixels expected = ExpectedMessage(text, SHIFTJIS_CHARSET);
    ASSERT_NE(expected.bgra, ExpectedMessage(questionMarks, SHIFTJIS_CHARSET).bgra);

    VantorProcess vantor;
    ASSERT_TRUE(vantor.Started());
    ASSERT_TRUE(vantor.RoundTrip());
    // Someone sets sleep for the power button in every scheme.
    SetStandInSchemes({1, 1, 1});
    bool shown = false;
    for (int i = 0; i < 140 && !shown; ++i, Sleep(50)) shown = IsWindowVisible(WarningWindow()) != FALSE;
    ASSERT_TRUE(shown);
    ExpectWarningAtTheCorner(WarningWindow());
    bool same = false;
    for (int i = 0; i < 40 && !same; ++i, Sleep(50)) same = MessageOnScreen().bgra == expected.bgra;
    EXPECT_TRUE(same);
}

}  // namespace
