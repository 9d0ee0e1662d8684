// Figures of one press under Wine:
//  - the fade's steps: how late each applied step came after its 50 ms boundary, from the real
//    forms and the real animation thread in this process, over several fades;
//  - the real Vantor.exe on a virtual board: the CPU time it used during one 2.5 s fade and the
//    time from the press to the first value written on the board.
#include "component/Application.h"
#include "forms/Osd.h"
#include "forms/OsdLayout.h"
#include "forms/OsdManipulator.h"
#include "forms/Status.h"
#include "support/SysCtrlService.h"
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"

#include <mmsystem.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr int kFades = 4;

double Ms(const FILETIME& a, const FILETIME& b) {
    ULARGE_INTEGER x, y;
    x.LowPart = a.dwLowDateTime, x.HighPart = a.dwHighDateTime;
    y.LowPart = b.dwLowDateTime, y.HighPart = b.dwHighDateTime;
    return double(y.QuadPart - x.QuadPart) / 10000.0;
}

double CpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(process, &created, &exited, &kernel, &user);
    const FILETIME zero = {};
    return Ms(zero, kernel) + Ms(zero, user);
}

void MeasureSteps() {
    Application().Title = "fade benchmark";
    Application().Initialize();
    Application().CreateForm<TStatusForm>();
    Application().CreateForm<TOsdForm>();
    OsdManipulator::Instance().Initialize();
    std::vector<uint32_t> lateness;
    TOsdAnimationThread::OnStep = [&](const FadeStep& s) { lateness.push_back(s.elapsed - s.step * kFadeStepMs); };
    for (int i = 0; i < kFades; ++i) {
        OsdManipulator::Instance().ShowTurboOn(true, true, nullptr);
        OsdManipulator::Instance().WaitForAnimationEnd();
    }
    TOsdAnimationThread::OnStep = nullptr;
    std::sort(lateness.begin(), lateness.end());
    std::printf("fade steps applied: %zu of %d (%d fades of 49 steps)\n", lateness.size(), kFades * 49, kFades);
    std::printf("step lateness after its 50 ms boundary: median %u ms, worst %u ms\n", lateness[lateness.size() / 2],
                lateness.back());
}

void SetDword(const char* name, DWORD value) { SHSetValueA(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value); }

void MeasurePress() {
    VirtualMachine machine;
    SysCtrlService service;
    SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    SetDword("ButtonAction", 0);
    SetDword("PowerButtonDisabled", 0);
    SetDword("ProfileType", 1);
    SetDword("PowerButtonAction", 3);
    SetDword("OsdEnabled", 1);
    SetDword("StatusEnabled", 1);
    machine.SetLullState("support 1\nlevel 0\nbutton 0 0x80000000\n");
    // The power button does nothing in every scheme: the turbo role stands.
    for (const char* scheme : {"{A1841308-3541-4FAB-BC81-F71556F20B4A}", "{8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C}",
                               "{381B4222-F694-41F0-9685-FF5BB260DF2E}"}) {
        const DWORD nothing = 0;
        SHSetValueA(HKEY_LOCAL_MACHINE, (std::string("Software\\VirtualBoard\\Power Schemes\\") + scheme).c_str(), "ButtonAC",
                    REG_DWORD, &nothing, sizeof nothing);
    }
    {
        VantorProcess vantor;
        if (!vantor.Started() || !vantor.RoundTrip()) {
            std::printf("Vantor.exe did not start\n");
            return;
        }
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, vantor.ProcessId());
        // The same span without a press, for comparison.
        const double idleBefore = CpuMs(process);
        Sleep(2500);
        const double idleCpu = CpuMs(process) - idleBefore;
        machine.ClearJournal();
        const UINT broadcast = RegisterWindowMessageA("WM_VELD_BROADCAST_MESSAGE");
        LARGE_INTEGER frequency, pressed, now;
        QueryPerformanceFrequency(&frequency);
        const double cpuBefore = CpuMs(process);
        QueryPerformanceCounter(&pressed);
        PostMessageA(HWND_BROADCAST, broadcast, 0x2255, 0);
        double cpuFade = -1, switchMs = -1;
        for (;;) {
            QueryPerformanceCounter(&now);
            const double ms = double(now.QuadPart - pressed.QuadPart) * 1000.0 / double(frequency.QuadPart);
            if (cpuFade < 0 && ms >= 2500) cpuFade = CpuMs(process) - cpuBefore;
            if (switchMs < 0 && !machine.ValueWrites().empty()) switchMs = ms;
            if ((cpuFade >= 0 && switchMs >= 0) || ms > 10000) break;
            Sleep(1);
        }
        std::printf("Vantor.exe CPU time in 2.5 s without a press: %.1f ms\n", idleCpu);
        std::printf("Vantor.exe CPU time during the first 2.5 s after the press: %.1f ms (%.2f%% of 2500 ms)\n", cpuFade,
                    cpuFade / 25.0);
        std::printf("press to the first value written on the board: %.0f ms\n", switchMs);
        Sleep(500);
        CloseHandle(process);
        vantor.PostCloseCommand();
        vantor.WaitForExit(5000);
    }
    SHDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\VirtualBoard\\Power Schemes");
}

}  // namespace

int main() {
    MeasureSteps();
    MeasurePress();
    return 0;
}
