#pragma once
// The tray icon and its menu as a person reaches them on the test display: Wine's stand-alone
// notification area (no system tray on Xvfb) shows the icons in a row, the first at its left
// edge; a right click there with real input opens the program's menu, an item is clicked where
// the menu shows it.
#include "support/RealInput.h"

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace winetray {

// The stand-in notification area, once it shows (it appears a few seconds after the first icon).
inline HWND TrayWindow() {
    for (int i = 0; i < 3; ++i) {
        HWND tray = nullptr;
        if (realinput::PumpUntil([&] {
                tray = FindWindowA(nullptr, "Wine System Tray");
                return tray != nullptr && IsWindowVisible(tray);
            }))
            return tray;
    }
    return nullptr;
}

// The middle of the first icon: icons are small-icon sized with a 2-pixel border.
inline POINT FirstIconCentre(HWND tray) {
    const int half = GetSystemMetrics(SM_CXSMICON) / 2 + 2;
    POINT centre = {half, half};
    ClientToScreen(tray, &centre);
    return centre;
}

struct MenuSearch {
    DWORD processId;
    HWND found;
};

inline BOOL CALLBACK MatchMenu(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<MenuSearch*>(param);
    char cls[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->processId || std::string(cls) != "#32768" || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

// The popup menu a process shows, or null.
inline HWND ShownMenu(DWORD processId) {
    MenuSearch search = {processId, nullptr};
    EnumWindows(MatchMenu, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A right click on the first tray icon; the menu of `processId` once it shows, or null.
inline HWND RightClickFirstIcon(DWORD processId) {
    HWND tray = TrayWindow();
    if (tray == nullptr) return nullptr;
    const POINT icon = FirstIconCentre(tray);
    realinput::MouseTo(icon.x, icon.y);
    realinput::Settle();
    realinput::RightButton(true);
    realinput::RightButton(false);
    HWND menu = nullptr;
    realinput::PumpUntil([&] { return (menu = ShownMenu(processId)) != nullptr; });
    return menu;
}

// Where the items of a menu shaped like `shape` lie, from the menu window's top left corner:
// the shape is shown here once, in the screen's corner, measured by the system's own layout and closed.
class MenuLayout {
public:
    explicit MenuLayout(HMENU shape) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Measure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MenuLayoutOwner";
        RegisterClassA(&wc);
        HWND owner = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_shape = shape;
        SetTimer(owner, 1, 5000, nullptr);  // ends the menu should the system never go idle in it
        TrackPopupMenu(shape, TPM_RETURNCMD, 0, 0, 0, owner, nullptr);
        DestroyWindow(owner);
    }
    // The middle of item `index` (0-based, separators counted), relative to the menu window.
    POINT ItemCentre(int index) const {
        const RECT& r = m_items.at(size_t(index));
        return {(r.left + r.right) / 2 - m_origin.x, (r.top + r.bottom) / 2 - m_origin.y};
    }
    size_t Items() const { return m_items.size(); }

private:
    static LRESULT CALLBACK Measure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MenuLayout*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && self != nullptr && self->m_items.empty()) {
            RECT menuRect = {};
            GetWindowRect(reinterpret_cast<HWND>(lParam), &menuRect);
            self->m_origin = {menuRect.left, menuRect.top};
            for (int i = 0; i < GetMenuItemCount(self->m_shape); ++i) {
                RECT item = {};
                GetMenuItemRect(window, self->m_shape, UINT(i), &item);
                self->m_items.push_back(item);
            }
            EndMenu();
        }
        if (msg == WM_TIMER) EndMenu();
        return DefWindowProcA(window, msg, wParam, lParam);
    }

    HMENU m_shape = nullptr;
    POINT m_origin = {};
    std::vector<RECT> m_items;
};

// A left click on item `index` of a shown menu.
inline void ClickItem(HWND menu, const MenuLayout& layout, int index) {
    RECT rect = {};
    GetWindowRect(menu, &rect);
    const POINT item = layout.ItemCentre(index);
    realinput::MouseTo(rect.left + item.x, rect.top + item.y);
    realinput::Settle();
    realinput::LeftButton(true);
    realinput::LeftButton(false);
}

// The screen as a 32-bit BMP file, for a person to look at.
inline bool SaveScreen(const std::string& path) {
    const realinput::ScreenImage image = realinput::GrabScreen();
    if (image.pixels.empty()) return false;
    const BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), image.width, -image.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + DWORD(image.pixels.size());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
    return out.good();
}

}  // namespace winetray
