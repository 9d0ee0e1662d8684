/*
 * Tests the tray menu and the start-with-Windows switch. For the menu they check each item's text
 * and state after Update, which opens with a given state, and how CommandOf maps the wParam of a
 * WM_COMMAND to a command. For the switch they check the quoted program path it keeps as a string
 * value in the current user's Run key. KeyTexts returns each text key in angle brackets, so the
 * tests see which key an item shows rather than a translation. RegistryWriteLock makes a key
 * refuse writes, to show that Set reports a refused change as failed.
 */
#include "app/StartWithWindows.h"
#include "app/TrayMenu.h"
#include "support/RegistryLock.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <string>

namespace {

class KeyTexts : public TextsPort {
public:
    // "MenuExit" becomes "<MenuExit>", so any text that came from another key fails the
    // comparison.
    std::string Text(const std::string& key) override { return "<" + key + ">"; }
};

struct ItemSeen {
    std::string text;
    UINT state;
};

ItemSeen Item(const TrayMenu& menu, TrayCommand command) {
    char text[128] = {};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_STATE;
    info.dwTypeData = text;
    info.cch = sizeof text;
    // FALSE looks the item up by its command id, not by position. If the lookup fails, the zeroed
    // buffer leaves the text empty.
    GetMenuItemInfoA(menu.Handle(), UINT(command), FALSE, &info);
    return {text, info.fState};
}

TEST(TrayMenu, ItemsShowTheStateTheMenuOpensWith) {
    const struct {
        TrayMenuState state;
        const char* turboText;
        bool turboGreyed;
        bool checked;
    } cases[] = {
        {{false, true, false}, "<MenuTurboOn>", false, false},
        {{false, false, true}, "<MenuTurboOn>", true, true},
        {{true, true, false}, "<MenuTurboOff>", false, false},
        {{true, true, true}, "<MenuTurboOff>", false, true},
    };
    TrayMenu menu;  // one menu, updated at every opening
    KeyTexts texts;
    // Four command items and a separator. The separator sits at zero-based position 3, so it comes
    // just before the last item.
    ASSERT_EQ(GetMenuItemCount(menu.Handle()), 5);
    EXPECT_EQ(GetMenuState(menu.Handle(), 3, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turboText);
        menu.Update(c.state, texts);
        EXPECT_EQ(Item(menu, TrayCommand::Settings).text, "<MenuSettings>");
        EXPECT_TRUE(Item(menu, TrayCommand::Settings).state & MFS_DEFAULT) << "the left click's item";
        EXPECT_EQ(Item(menu, TrayCommand::Turbo).text, c.turboText);
        EXPECT_EQ((Item(menu, TrayCommand::Turbo).state & MFS_GRAYED) != 0, c.turboGreyed);
        EXPECT_EQ(Item(menu, TrayCommand::StartWithWindows).text, "<MenuStartWithWindows>");
        EXPECT_EQ((Item(menu, TrayCommand::StartWithWindows).state & MFS_CHECKED) != 0, c.checked);
        EXPECT_EQ(Item(menu, TrayCommand::Exit).text, "<MenuExit>");
        EXPECT_EQ(Item(menu, TrayCommand::Exit).state & (MFS_GRAYED | MFS_CHECKED), 0u);
    }
    EXPECT_EQ(GetMenuDefaultItem(menu.Handle(), FALSE, 0), UINT(TrayCommand::Settings));
}

TEST(TrayMenu, CommandsComeOnlyFromTheMenusItems) {
    const struct {
        WPARAM wParam;
        TrayCommand command;
    } cases[] = {
        {1, TrayCommand::Settings},  {2, TrayCommand::Turbo}, {3, TrayCommand::StartWithWindows},
        {4, TrayCommand::Exit},      {0, TrayCommand::None},  {5, TrayCommand::None},
        {MAKEWPARAM(4, 1), TrayCommand::None},  // an accelerator with the same id
    };
    // A wParam maps to a command only when its low word is 1 to 4 and its high word is 0.
    // MAKEWPARAM(4, 1) has Exit's id but high word 1, which marks an accelerator, so it gives
    // None, like 0 and 5.
    for (const auto& c : cases) EXPECT_EQ(TrayMenu::CommandOf(c.wParam), c.command) << std::hex << c.wParam;
}

// The real Run key of the test prefix's user.
class RunValue : public ::testing::Test {
protected:
    static constexpr const char* kProgram = "C:\\Program Files\\Vantor\\Vantor.exe";
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    // Run before and after every test, so each test starts with no value for the program and
    // leaves none behind.
    static void Remove() { SHDeleteValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Vantor"); }
    static void Put(DWORD type, const void* data, DWORD size) {
        SHSetValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Vantor", type, data, size);
    }
    // The size counts the terminating null, as REG_SZ data should.
    static void PutText(const std::string& text) { Put(REG_SZ, text.c_str(), DWORD(text.size() + 1)); }
    // The value's type and text; type 0 when there is none.
    static std::pair<DWORD, std::string> Read() {
        char text[512] = {};
        DWORD type = 0, size = sizeof text;
        // Any failure, including a missing value, reads as type 0 and empty text.
        if (SHGetValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Vantor", &type, text, &size) != ERROR_SUCCESS) return {0, ""};
        return {type, text};
    }
};

TEST_F(RunValue, OnWritesTheQuotedPathAndOffRemovesIt) {
    StartWithWindows start(kProgram);
    EXPECT_FALSE(start.IsOn());
    EXPECT_TRUE(start.Set(true));
    // The stored path is wrapped in quotes, because it contains a space.
    EXPECT_EQ(Read(), (std::pair<DWORD, std::string>{REG_SZ, "\"C:\\Program Files\\Vantor\\Vantor.exe\""}));
    EXPECT_TRUE(start.IsOn());
    // A second value in the same key shows that Set(false) deletes only the program's own value.
    const DWORD other = 7;
    SHSetValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Other", REG_DWORD, &other, sizeof other);
    EXPECT_TRUE(start.Set(false));
    EXPECT_EQ(Read().first, 0u);
    EXPECT_FALSE(start.IsOn());
    DWORD kept = 0, size = sizeof kept;
    EXPECT_EQ(SHGetValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Other", nullptr, &kept, &size), ERROR_SUCCESS);
    EXPECT_EQ(kept, 7u) << "other programs' values stay";
    SHDeleteValueA(HKEY_CURRENT_USER, StartWithWindows::kRunKey, "Other");
    EXPECT_TRUE(start.Set(false)) << "nothing to remove is no failure";
}

// A Run key that policy keeps the user from changing: the value there reads as on, and neither
// removing nor writing it is reported as done.
TEST_F(RunValue, ALockedRunKeyReadsAsItIsAndRefusesEveryChange) {
    StartWithWindows start(kProgram);
    for (bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "the value there" : "no value");
        if (stored)
            ASSERT_TRUE(start.Set(true));
        else
            Remove();
        const std::pair<DWORD, std::string> before = Read();
        const RegistryWriteLock lock(HKEY_CURRENT_USER, StartWithWindows::kRunKey);
        ASSERT_TRUE(lock.Locked());
        EXPECT_EQ(start.IsOn(), stored);
        // Set(!stored) tries the change the key would refuse: deleting the value when it is there,
        // writing it when it is not. Both must return false and leave Read unchanged.
        EXPECT_FALSE(start.Set(!stored));
        EXPECT_EQ(Read(), before);
        EXPECT_EQ(start.IsOn(), stored);
    }
}

// Only a value that starts this very program reads as on.
TEST_F(RunValue, OnlyThisProgramsQuotedPathReadsAsOn) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {
        {"\"C:\\Program Files\\Vantor\\Vantor.exe\"", true},
        {"\"c:\\program files\\vantor\\VANTOR.EXE\"", true},  // paths ignore case
        {"C:\\Program Files\\Vantor\\Vantor.exe", false},     // unquoted: Windows would try "C:\Program"
        {"\"D:\\Old place\\Vantor.exe\"", false},             // the program moved
        {"\"C:\\Program Files\\Vantor\\Vantor.exe\" /x", false},
        {"", false},
    };
    StartWithWindows start(kProgram);
    for (const auto& c : cases) {
        PutText(c.stored);
        EXPECT_EQ(start.IsOn(), c.on) << c.stored;
    }
    const DWORD number = 1;
    // A REG_DWORD under the program's name is not a path, so it reads as off.
    Put(REG_DWORD, &number, sizeof number);
    EXPECT_FALSE(start.IsOn());
}

}  // namespace
