/*
 * Creates the TPUtilWindow-class window and passes every message, with its handle, to the handler.
 */
#include "component/UtilityWindow.h"

TUtilityWindow::TUtilityWindow(Handler handler) : m_handler(std::move(handler)) {
    WindowArgs args;
    args.className = "TPUtilWindow";
    CreateFromArgs(args);
}

LRESULT TUtilityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_handler(Handle(), msg, wParam, lParam);
}
