/*
 * Builds the tray popup once with blank items, and rewrites their texts and states on each Update.
 * Items are found by command id, so the separator between them does not matter. CommandOf turns a
 * WM_COMMAND back into one of those ids.
 */
#include "app/TrayMenu.h"

namespace {

// FALSE makes the second argument a command id rather than a position; only the string and the
// state are replaced.
void SetItem(HMENU menu, TrayCommand command, const std::string& text, UINT state) {
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING | MIIM_STATE;
    item.dwTypeData = const_cast<char*>(text.c_str());
    item.fState = state;
    SetMenuItemInfoA(menu, static_cast<UINT>(command), FALSE, &item);
}

void AppendItem(HMENU menu, TrayCommand command) { AppendMenuA(menu, MF_STRING, static_cast<UINT>(command), ""); }

}  // namespace

TrayMenu::TrayMenu() : m_menu(CreatePopupMenu()) {
    AppendItem(m_menu.get(), TrayCommand::Settings);
    AppendItem(m_menu.get(), TrayCommand::Turbo);
    AppendItem(m_menu.get(), TrayCommand::StartWithWindows);
    AppendMenuA(m_menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendItem(m_menu.get(), TrayCommand::Exit);
}

void TrayMenu::Update(const TrayMenuState& state, TextsPort& texts) {
    HMENU menu = m_menu.get();
    // The left click opens the settings too: the default item says so in bold.
    SetItem(menu, TrayCommand::Settings, texts.Text("MenuSettings"), MFS_DEFAULT);
    // The item offers the opposite of the current state, so with turbo on it shows the turn-off
    // text; it is greyed when turbo is not offered.
    SetItem(menu, TrayCommand::Turbo, texts.Text(state.turboOn ? "MenuTurboOff" : "MenuTurboOn"),
            state.turboOffered ? MFS_ENABLED : MFS_GRAYED);
    SetItem(menu, TrayCommand::StartWithWindows, texts.Text("MenuStartWithWindows"),
            state.startsWithWindows ? MFS_CHECKED : MFS_UNCHECKED);
    SetItem(menu, TrayCommand::Exit, texts.Text("MenuExit"), MFS_ENABLED);
}

TrayCommand TrayMenu::CommandOf(WPARAM wParam) {
    if (HIWORD(wParam) != 0) return TrayCommand::None;  // from a control or an accelerator, not a menu
    const UINT id = LOWORD(wParam);
    // This relies on the ids running consecutively from Settings to Exit: id 3 gives
    // StartWithWindows, while 0 or 5 give None.
    return id >= UINT(TrayCommand::Settings) && id <= UINT(TrayCommand::Exit) ? TrayCommand(id) : TrayCommand::None;
}
