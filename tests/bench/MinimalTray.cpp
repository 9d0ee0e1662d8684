// The smallest tray program the start benchmark compares the program with: one hidden top-level
// window, one notification icon with the program's normal tray image, and the same close command
// (WM_USER with the signature 0x55 in the low byte of wParam). Nothing else.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

constexpr UINT kTrayCallback = WM_USER + 90;

NOTIFYICONDATAA g_icon = {};

std::string ResourceFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path);
    return program.substr(0, program.rfind('\\') + 1) + "Resource\\";
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER && (wParam & 0xFF) == 0x55) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        Shell_NotifyIconA(NIM_DELETE, &g_icon);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "TMainForm";
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "TMainForm", "MinimalTray", WS_POPUP, 0, 0, 242, 200, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) return 1;

    g_icon.cbSize = sizeof g_icon;
    g_icon.hWnd = window;
    g_icon.uID = 1;
    g_icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
    g_icon.uCallbackMessage = kTrayCallback;
    g_icon.hIcon = static_cast<HICON>(
        LoadImageA(nullptr, (ResourceFolder() + "Z_Button.ico").c_str(), IMAGE_ICON, 16, 16, LR_LOADFROMFILE));
    lstrcpynA(g_icon.szTip, "MinimalTray", sizeof g_icon.szTip);
    Shell_NotifyIconA(NIM_ADD, &g_icon);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (g_icon.hIcon != nullptr) DestroyIcon(g_icon.hIcon);
    return 0;
}
