// The board's button service on the virtual board: posts the system broadcast as the maker's
// ACPI service does on a press, and sends the tray program its close command.
//
//   vdbutton press                      broadcast 0x2255 / 0
//   vdbutton broadcast WPARAM LPARAM    broadcast any pair (numbers in C notation)
//   vdbutton close                      WM_USER 0x55 to the "TMainForm"/"Vantor" window
#include "oc/Broadcast.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: vdbutton press | broadcast WPARAM LPARAM | close\n");
    return 2;
}

bool ParseNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 0);
    return end != text && *end == '\0';
}

int Broadcast(WPARAM wParam, LPARAM lParam) {
    const UINT id = RegisterWindowMessageA(BroadcastMessageName);
    if (id == 0 || !PostMessageA(HWND_BROADCAST, id, wParam, lParam)) {
        std::fprintf(stderr, "vdbutton: cannot post the broadcast (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}

int Close() {
    HWND window = FindWindowA("TMainForm", "Vantor");
    if (window == nullptr) {
        std::fprintf(stderr, "vdbutton: the tray program is not running\n");
        return 1;
    }
    PostMessageA(window, WM_USER, BroadcastSignature, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "press") == 0)
        return Broadcast(MakeBroadcastWParam(BroadcastButtonEvent), 0);
    if (argc == 2 && std::strcmp(argv[1], "close") == 0) return Close();
    if (argc == 4 && std::strcmp(argv[1], "broadcast") == 0) {
        long long wParam = 0;
        long long lParam = 0;
        if (!ParseNumber(argv[2], wParam) || !ParseNumber(argv[3], lParam)) return Usage();
        return Broadcast(static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    }
    return Usage();
}
