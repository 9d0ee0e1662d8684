// The INI accessor and the language texts, on files made for each test in the prefix's temp folder.
#include "forms/VdMultiLang.h"
#include "kiln/System/Source/IniAccess.h"

#include "component/ExeFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The process id keeps runs apart. GetTempPathA's result already ends in a backslash, and the
// trailing one added here lets names be appended.
std::string TempFolder() {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "vantor-text-" + std::to_string(GetCurrentProcessId()) + "\\";
}

void WriteFile(const std::string& path, const std::string& text) {
    // Creates each parent folder in turn; the file name itself is never made a folder. The search
    // starts at index 3 so a drive root such as "C:\" is skipped. Failures for folders that
    // already exist are not checked.
    for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    FILE* f = std::fopen(path.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper only, which is why it returns void;
    // the calling test carries on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace

TEST(IniAccessor, BufferDoublesUntilTheValueFits) {
    struct Case { size_t length; uint32_t bufferSize; };
    // A value fits when its length is at most the buffer size minus 2. So 126 fits in 128, 127
    // needs 256, 254 fits in 256, 255 needs 512, and 1000 doubles up to 1024. An empty value keeps
    // the starting 128.
    const Case cases[] = {{0, 128}, {126, 128}, {127, 256}, {128, 256}, {254, 256}, {255, 512}, {1000, 1024}};
    const std::string file = TempFolder() + "values.ini";
    std::string text = "[Values]\r\n";
    for (const Case& c : cases) text += "v" + std::to_string(c.length) + "=" + std::string(c.length, 'x') + "\r\n";
    WriteFile(file, text);
    for (const Case& c : cases) {
        // A fresh accessor for each case, so the buffer size does not carry over growth from an
        // earlier, longer value.
        kiln::IniAccessor ini;
        ASSERT_TRUE(ini.Open(file));
        std::string value;
        ini.ReadString("Values", ("v" + std::to_string(c.length)).c_str(), "default", value);
        EXPECT_EQ(value, std::string(c.length, 'x')) << c.length;
        EXPECT_EQ(ini.BufferSize(), c.bufferSize) << c.length;
    }
}

TEST(IniAccessor, MissingFileSectionOrKeyGivesTheDefault) {
    const std::string file = TempFolder() + "small.ini";
    WriteFile(file, "[A]\r\nkey=value\r\n");
    struct Case { std::string file; const char* section; const char* key; std::string expected; };
    const Case cases[] = {{file, "A", "key", "value"},
                          {file, "A", "other", "dflt"},
                          {file, "B", "key", "dflt"},
                          {TempFolder() + "none.ini", "A", "key", "dflt"}};
    for (const Case& c : cases) {
        kiln::IniAccessor ini;
        // Open succeeds even for none.ini, which is never written, so a missing file only shows as
        // the default at the read.
        ASSERT_TRUE(ini.Open(c.file)) << "opening never touches the file";
        std::string value;
        ini.ReadString(c.section, c.key, "dflt", value);
        EXPECT_EQ(value, c.expected);
    }
}

TEST(IniAccessor, KeyListUsesTheTwoCharacterAllowance) {
    // 125 characters of names: each ends in a zero, the list in a second one.
    std::string text = "[List]\r\n";
    std::string expected;
    for (int i = 0; i < 25; ++i) {
        // Names run "kaxy" to "kyxy", four characters each. With a zero after each that is 5, and
        // 25 names make 125.
        const std::string name = "k" + std::string(1, static_cast<char>('a' + i)) + "xy";
        text += name + "=1\r\n";
        expected += name + std::string(1, '\0');
    }
    ASSERT_EQ(expected.size(), 125u);
    const std::string file = TempFolder() + "list.ini";
    WriteFile(file, text);
    kiln::IniAccessor ini;
    ASSERT_TRUE(ini.Open(file));
    std::string value;
    // A null key asks for the section's key names, each followed by a zero.
    ini.ReadString("List", nullptr, "", value);
    // expected holds each name's zero but not the list's final one, so the returned value ends
    // after the last name's zero.
    EXPECT_EQ(value, expected);
    EXPECT_EQ(ini.BufferSize(), 128u) << "125 + 2 still fits";
    ini.Close();
    EXPECT_FALSE(ini.IsOpen());
}

// The second Open must fail the assertion whose text contains "!IsOpen()"; the brackets are
// escaped because EXPECT_DEATH matches a regular expression.
TEST(IniAccessorDeathTest, OpeningTwiceIsAProgrammingError) {
    EXPECT_DEATH(
        {
            kiln::IniAccessor ini;
            ini.Open("a.ini");
            ini.Open("a.ini");
        },
        "!IsOpen\\(\\)");
}

class LanguageTexts : public ::testing::Test {
protected:
    // The files are written once for the whole suite and shared by its tests.
    static void SetUpTestSuite() {
        const std::string lang = Folder() + "LangFiles\\";
        // Ids are listed both in full (0409, 0411) and as primary ids alone (09, 0A).
        WriteFile(lang + "VdMultiLang.ini", "[Languages]\r\n0409=English\r\n09=English\r\n0411=Japanese\r\n0A=Spanish\r\n");
        WriteFile(lang + "English\\English.ini", "[Translations]\r\nApply=Apply\r\nClose=Close\r\nCancel=Cancel\r\n");
        // Japanese stores the marker "Error 737" as its Cancel text, which lookups treat the same
        // as a missing key.
        WriteFile(lang + "Japanese\\Japanese.ini", "[Translations]\r\nApply=JA-Apply\r\nCancel=Error 737\r\n");
        WriteFile(lang + "Spanish\\Spanish.ini", "[Translations]\r\nApply=Aplicar\r\n");
    }
    static std::string Folder() { return TempFolder() + "program\\"; }
};

TEST_F(LanguageTexts, LanguageFromTheFullIdThenThePrimaryIdElseEnglish) {
    struct Case { LANGID id; const char* name; };
    // 0x0411 is listed in full. 0x0C0A and 0x040A are not, but their primary id 0A is, giving
    // Spanish. 0x0407 matches neither 0407 nor 07, giving English.
    const Case cases[] = {{0x0411, "Japanese"}, {0x0C0A, "Spanish"}, {0x040A, "Spanish"}, {0x0407, "English"}, {0x0409, "English"}};
    for (const Case& c : cases) EXPECT_EQ(kiln::VdMultiLang::LanguageNameFor(Folder(), c.id), c.name) << std::hex << c.id;
    // The language file is LangFiles\<name>\<name>.ini under the program folder.
    EXPECT_EQ(kiln::VdMultiLang::LanguageFileFor(Folder(), "Japanese"), Folder() + "LangFiles\\Japanese\\Japanese.ini");
}

TEST_F(LanguageTexts, MissingTextsFallBackToEnglishThenToTheMarker) {
    struct Case { LANGID id; const char* key; const char* text; };
    const Case cases[] = {
        {0x0411, "Apply", "JA-Apply"},   // from Japanese\Japanese.ini
        {0x0411, "Close", "Close"},      // missing in Japanese: English
        {0x0411, "Cancel", "Cancel"},    // a stored "Error 737" counts as missing
        {0x0411, "Warning", "Error 737"},// missing in both
        {0x0C0A, "Apply", "Aplicar"},
        {0x0407, "Apply", "Apply"},
    };
    for (const Case& c : cases) EXPECT_EQ(kiln::VdMultiLang::TextFor(Folder(), c.id, c.key), c.text) << c.key;
    // A folder with no language files at all yields the marker.
    EXPECT_EQ(kiln::VdMultiLang::TextFor(TempFolder() + "nowhere\\", 0x0411, "Apply"), "Error 737");
}

// The shipped files beside the test program: every listed language has every key.
TEST(ShippedLanguageFiles, EveryListedLanguageHasEveryText) {
    const char* keys[] = {"PowerButtonAction", "DisplaySetting", "VantorProfile", "Cancel", "Apply", "VantorOff", "VantorOn",
                          "ShowOsd", "ShowStatus", "Close", "Warning", "OcWarn", "PowBtnConfigAltered",
                          "SettingsNotTaken", "AndMore", "SavedNormalUnusable", "StartWithWindowsUnchanged",
                          "NormalChanged", "StateUnreadable", "TurboOffAfterCrash",
                          "MenuSettings", "MenuTurboOn", "MenuTurboOff", "MenuStartWithWindows", "MenuExit"};
    struct Case { LANGID id; const char* name; const char* primaryName; };
    const Case cases[] = {{0x0409, "English", "English"},
                          {0x0411, "Japanese", "Japanese"},
                          {0x040C, "French", "French"},
                          {0x0407, "German", "German"},
                          {0x0C0A, "Spanish", "Spanish"},
                          {0x0804, "SimplifiedChinese", "SimplifiedChinese"},
                          {0x0404, "TraditionalChinese", "SimplifiedChinese"},  // 04 alone is taken as Simplified
                          {0x0C04, "TraditionalChinese", "SimplifiedChinese"},
                          {0x0412, "Korean", "Korean"},
                          {0x0419, "Russian", "Russian"}};
    // These are the shipped files beside the test program, not the ones written by the fixture.
    const std::string folder = GetExeFolder();
    for (const Case& c : cases) {
        EXPECT_EQ(kiln::VdMultiLang::LanguageNameFor(folder, c.id), c.name);
        // The high byte is replaced by 0x3C so the full id is not listed and the lookup falls to
        // the primary id. For example, 0x0404 becomes 0x3C04, which resolves to SimplifiedChinese.
        EXPECT_EQ(kiln::VdMultiLang::LanguageNameFor(folder, static_cast<LANGID>(0x3C00 | (c.id & 0xFF))), c.primaryName)
            << "a sublanguage that is not listed";
        kiln::IniAccessor ini;
        ASSERT_TRUE(ini.Open(kiln::VdMultiLang::LanguageFileFor(folder, c.name)));
        for (const char* key : keys) {
            std::string text;
            // The marker is the default, so a key missing from a language's file shows up as
            // "Error 737".
            ini.ReadString("Translations", key, "Error 737", text);
            EXPECT_NE(text, "Error 737") << c.name << " " << key;
        }
    }
}
