// The Windows side of scripts/bench-start.sh: starts a tray program and reports when its icon
// reached the notification area, and sends a running one its close command.
//
//   bench_start start PROGRAM TITLE   start PROGRAM (beside this one); print "icon MS" once the
//                                     notification area holds one icon more, or "window MS" once
//                                     its "TMainForm" window titled TITLE exists if no icon comes,
//                                     then "ready MS" once that window answers a message: the
//                                     start-up is over and the message loop runs
//   bench_start close TITLE           the close command to the "TMainForm" window titled TITLE;
//                                     waits until the window is gone
//   bench_start open                  a left click with real input on the only tray icon; prints
//                                     "step MS" once the settings dialog is visible with an opacity
//                                     above 0 (its first fade step on screen) and "open MS" once its
//                                     controls show, then clicks Cancel and waits until it is hidden
//   bench_start tray                  the notification area's icon windows, for a look
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/RealInput.h"

namespace {

constexpr DWORD kWaitMs = 20000;

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path);
    return program.substr(0, program.rfind('\\') + 1);
}

// Without a desktop tray to dock into, Wine shows the notification area as a window of its own
// with one child window per icon.
int TrayIconCount(bool print = false) {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    int count = 0;
    for (HWND child = tray ? GetWindow(tray, GW_CHILD) : nullptr; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        ++count;
        if (!print) continue;
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        RECT rect;
        GetWindowRect(child, &rect);
        std::printf("%s %ldx%ld at %ld,%ld\n", name, rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
    }
    return count;
}

double MsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

int Start(const std::string& program, const char* title) {
    const int iconsBefore = TrayIconCount();
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string line = "\"" + ProgramFolder() + program + "\"";
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, ProgramFolder().c_str(), &startup, &process)) {
        std::printf("cannot start %s\n", program.c_str());
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    double windowMs = -1, iconMs = -1;
    while (iconMs < 0 && MsSince(start) < kWaitMs) {
        if (windowMs < 0 && FindWindowA("TMainForm", title) != nullptr) windowMs = MsSince(start);
        if (TrayIconCount() > iconsBefore) iconMs = MsSince(start);
        if (windowMs >= 0 && MsSince(start) > windowMs + 5000) break;  // no icon to be seen
        Sleep(1);
    }
    HWND window = FindWindowA("TMainForm", title);
    DWORD_PTR answer = 0;
    if (window == nullptr || !SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &answer)) {
        std::printf("%s did not start\n", program.c_str());
        return 1;
    }
    if (iconMs >= 0)
        std::printf("icon %.1f\n", iconMs);
    else
        std::printf("window %.1f\n", windowMs);
    std::printf("ready %.1f\n", MsSince(start));
    return 0;
}

// The centre of the only icon in the notification area.
bool OnlyIconCentre(POINT& centre) {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    HWND icon = nullptr;
    int count = 0;
    for (HWND child = tray ? GetWindow(tray, GW_CHILD) : nullptr; child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child)) icon = child, ++count;
    if (count != 1) return false;
    RECT rect;
    GetWindowRect(icon, &rect);
    centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return true;
}

// The pointer is moved first and the button pressed once the system has it there.
void MoveTo(POINT at) {
    realinput::MouseTo(at.x, at.y);
    POINT now = {};
    for (DWORD waited = 0; waited < kWaitMs && GetCursorPos(&now) && (now.x != at.x || now.y != at.y); waited += 5) Sleep(5);
}

// The button events carry the hand's position, so a loaded machine cannot put them elsewhere.
void Click() {
    realinput::LeftButton(true);
    realinput::LeftButton(false);
}

BOOL CALLBACK CountVisible(HWND child, LPARAM count) {
    if (IsWindowVisible(child)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

bool ControlsShown(HWND dialog) {
    int visible = 0;
    EnumChildWindows(dialog, CountVisible, reinterpret_cast<LPARAM>(&visible));
    return visible > 0;
}

bool FadeStepShown(HWND dialog) {
    BYTE alpha = 0;
    DWORD flags = 0;
    return IsWindowVisible(dialog) && GetLayeredWindowAttributes(dialog, nullptr, &alpha, &flags) &&
           (flags & LWA_ALPHA) != 0 && alpha > 0;
}

// From the click to the first fade step, and to the controls, polled every millisecond.
int Open() {
    HWND dialog = FindWindowA("TSettingForm", "Setting");
    POINT icon;
    if (dialog == nullptr || IsWindowVisible(dialog) || !OnlyIconCentre(icon)) {
        std::printf("no settings dialog or no single tray icon\n");
        return 1;
    }
    MoveTo(icon);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    Click();
    double stepMs = -1;
    while (MsSince(start) < kWaitMs && !ControlsShown(dialog)) {
        if (stepMs < 0 && FadeStepShown(dialog)) stepMs = MsSince(start);
        Sleep(1);
    }
    const double openMs = MsSince(start);
    if (stepMs < 0 || !ControlsShown(dialog)) {
        std::printf("the settings dialog did not open\n");
        return 1;
    }
    std::printf("step %.1f\nopen %.1f\n", stepMs, openMs);
    RECT rect;
    GetWindowRect(dialog, &rect);
    // Cancel: 78 x 21 at (218, 306) of the dialog.
    MoveTo({rect.left + 218 + 39, rect.top + 306 + 10});
    Click();
    for (DWORD waited = 0; waited < kWaitMs && IsWindowVisible(dialog); waited += 10) Sleep(10);
    return IsWindowVisible(dialog) ? 1 : 0;
}

int Close(const char* title) {
    HWND window = FindWindowA("TMainForm", title);
    if (window == nullptr) return 1;
    PostMessageA(window, WM_USER, 0x55, 0);
    for (DWORD waited = 0; waited < kWaitMs && IsWindow(window); waited += 10) Sleep(10);
    return IsWindow(window) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "start") == 0) return Start(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "open") == 0) return Open();
    if (argc == 2 && std::strcmp(argv[1], "tray") == 0) return TrayIconCount(true) >= 0 ? 0 : 1;
    std::fprintf(stderr, "usage: bench_start start PROGRAM TITLE | close TITLE | open | tray\n");
    return 2;
}
