#pragma once
// The tray icon's right-click menu. Its items follow the program's state, asked for each time
// the menu opens; their texts come from the language files then, so an edited file shows at once.
#include "app/DirectorPorts.h"
#include "component/Handles.h"

#include <windows.h>

enum class TrayCommand : UINT { None = 0, Settings = 1, Turbo, StartWithWindows, Exit };

class TrayMenu {
public:
    TrayMenu();
    HMENU Handle() const { return m_menu.get(); }
    void Update(const TrayMenuState& state, TextsPort& texts);
    // The item a WM_COMMAND names, or None when it is not one of the menu's.
    static TrayCommand CommandOf(WPARAM wParam);

private:
    UniqueMenu m_menu;
};
