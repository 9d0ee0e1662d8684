#pragma once
// The running tray program as a person sees and reaches it on the test display: the board's
// values, its feedback windows and tray image, its settings store and turbo state, and the
// settings dialog opened from the tray icon and clicked with real input.
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/ProductPorts.h"
#include "app/TrayMenu.h"
#include "support/RealInput.h"
#include "support/VirtualMachine.h"
#include "support/WineTray.h"

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;

inline std::vector<uint32_t> Values(std::initializer_list<uint32_t> ids) {
    std::vector<uint32_t> values;
    for (uint32_t id : ids) values.push_back(BoardValue(id));
    return values;
}

// The feedback windows of the running program (class and title are the forms' own).
inline HWND OsdWindow() { return FindWindowA("TOsdForm", nullptr); }
inline HWND StatusWindow() { return FindWindowA("TStatusForm", nullptr); }

inline bool InsideVisible(HWND window, int x, int y) {
    RECT rect;
    return window != nullptr && IsWindowVisible(window) && GetWindowRect(window, &rect) && x >= rect.left && x < rect.right &&
           y >= rect.top && y < rect.bottom;
}

// Pixels of the turbo tray image's red on the screen (the normal image is grey), outside the
// on-screen display and the status window, whose images have red of their own.
inline int RedPixelsOnScreen() {
    const realinput::ScreenImage screen = realinput::GrabScreen();
    const HWND osd = OsdWindow(), status = StatusWindow();
    int red = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const uint8_t* p = screen.At(x, y);
            if (p[2] > 180 && p[1] < 120 && p[0] < 110 && !InsideVisible(osd, x, y) && !InsideVisible(status, x, y)) ++red;
        }
    return red;
}

// A switch into turbo is over: the status window comes after its writes, the turbo tray image
// last. (Red alone can be the on-screen display's, still on the screen just after it was hidden.)
inline bool TurboShown() { return IsWindowVisible(StatusWindow()) && RedPixelsOnScreen() > 20; }

template <typename Condition>
inline bool Eventually(Condition condition, DWORD ms = 5000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (condition()) return true;
        Sleep(50);
    }
    return condition();
}

// The program's turbo state: the file, and those it set aside, in the user's application-data folder.
inline std::string StateFolder() {
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData);
    return std::string(appData) + "\\Vantor\\";
}
inline std::string StatePath() { return StateFolder() + "TurboState.dat"; }
inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
inline void ClearTurboState() {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((StatePath() + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do DeleteFileA((StateFolder() + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

inline DWORD SettingValue(HKEY root, const char* name) {
    DWORD value = 0xDEAD, size = sizeof value, type = 0;
    SHGetValueA(root, kSettingsKey, name, &type, &value, &size);
    return value;
}

inline void SetSetting(HKEY root, const char* name, DWORD value) { SHSetValueA(root, kSettingsKey, name, REG_DWORD, &value, sizeof value); }

// The settings dialog as a person reaches it: a left click on the tray icon, the dialog's
// controls where the dialog shows them.
inline void ClickTrayIcon() {
    const HWND tray = winetray::TrayWindow();
    ASSERT_NE(tray, nullptr);
    const POINT icon = winetray::FirstIconCentre(tray);
    realinput::ClickAt(icon.x, icon.y);
}

inline HWND SettingDialog() { return FindWindowA("TSettingForm", "Setting"); }

// The dialog's window of a class at (left, top) of the dialog; -1 for any place.
inline HWND DialogChild(const char* cls, int left = -1, int top = -1) {
    struct Search {
        const char* cls;
        LONG left, top;
        bool anywhere;
        HWND found;
    } search = {cls, 0, 0, left < 0, nullptr};
    RECT dialog;
    GetWindowRect(SettingDialog(), &dialog);
    search.left = dialog.left + left;
    search.top = dialog.top + top;
    EnumChildWindows(
        SettingDialog(),
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            RECT r;
            GetWindowRect(child, &r);
            if (std::string(name) != s->cls || (!s->anywhere && (r.left != s->left || r.top != s->top))) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline void ClickMiddleOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    realinput::ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline bool DialogReady();

// A click on a role's radio button: the dialog is disabled while the logo cross-fades, then ready.
inline bool ChooseRole(int top) {
    const HWND dialog = SettingDialog();
    ClickMiddleOf(DialogChild("VdRadioButton", 150, top));
    return Eventually([&] { return !IsWindowEnabled(dialog); }) && Eventually(DialogReady);
}

// Open, controls shown, the stored settings loaded into them and no cross-fade running. The
// unroll's last step shows the controls; the end of the unroll then loads the settings, which
// would undo a click that came first, and shows the shadow on the same call.
inline bool DialogReady() {
    const HWND dialog = SettingDialog();
    const HWND radio = dialog ? DialogChild("VdRadioButton", 150, 84) : nullptr;
    return dialog && IsWindowVisible(dialog) && radio && IsWindowVisible(radio) && IsWindowEnabled(dialog) &&
           IsWindowVisible(FindWindowA("TSettingShadowForm", nullptr));
}

enum MenuItem { kSettingsItem = 0, kTurboItem = 1, kStartItem = 2, kExitItem = 4 };  // 3 is the separator

// Where the program's menu shows its items: the same menu with the same texts, measured here.
inline const winetray::MenuLayout& MenuItems() {
    static const winetray::MenuLayout* layout = [] {
        static TrayMenu shape;
        MultiLangTexts texts;
        shape.Update(TrayMenuState{false, true, false}, texts);
        return new winetray::MenuLayout(shape.Handle());
    }();
    return *layout;
}
