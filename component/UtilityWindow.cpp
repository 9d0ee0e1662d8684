#include "component/UtilityWindow.h"

TUtilityWindow::TUtilityWindow(Handler handler) : handler_(std::move(handler)) {
    WindowArgs args;
    args.className = "TPUtilWindow";
    CreateFromArgs(args);
}

LRESULT TUtilityWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return handler_(Handle(), msg, wParam, lParam);
}
