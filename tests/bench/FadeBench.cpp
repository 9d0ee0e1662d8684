// Figures of the press under Wine:
//  - the fade's steps: how late each applied step came after its 50 ms boundary, from the real
//    forms and the real animation thread in this process, over several fades;
//  - the real Vantor.exe on a virtual board: the CPU time it used during the 2.5 s fade after
//    each of several presses, and the time from the first press to the first value written;
//  - the floor of that CPU time under this system: fade_floor.exe, a bare per-pixel window of the
//    display's size faded 49 times with only its constant opacity changing, measured the same
//    way in the same run, and the program's figure as a ratio to it;
//  - the time from each press to the display on the screen, and Vantor.exe's working set before
//    the first press and after the last one's fade and switch.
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
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kSettingsKey = "Software\\VELD\\Power Button Setting";
constexpr int kFades = 4;
constexpr int kPresses = 4;
constexpr double kFadeSpanMs = 2500;

std::string ReadWholeFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    CloseHandle(file);
    return text;
}

// Wine's GetProcessTimes leaves out threads of another process, such as the display's fade, so
// CPU time is read from the Linux side, where Wine shows the root as drive Z:. The Linux
// process of a Windows program carries the program's path in its command line.
unsigned LinuxPidOf(const std::string& program) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    unsigned pid = 0;
    do {
        const std::string name = entry.cFileName;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (ReadWholeFile("Z:\\proc\\" + name + "\\cmdline").find(program) != std::string::npos) pid = unsigned(std::stoul(name));
    } while (pid == 0 && FindNextFileA(search, &entry));
    FindClose(search);
    return pid;
}

// User and system time, fields 14 and 15 of /proc/<pid>/stat, in ticks of 10 ms.
double CpuMs(unsigned linuxPid) {
    const std::string stat = ReadWholeFile("Z:\\proc\\" + std::to_string(linuxPid) + "\\stat");
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks * 10.0;
}

// VmRSS of a Linux process, in KB.
unsigned long WorkingSetKb(unsigned linuxPid) {
    const std::string status = ReadWholeFile("Z:\\proc\\" + std::to_string(linuxPid) + "\\status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::stoul(status.substr(at + 6));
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

double MsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// fade_floor.exe beside the benchmark, for the life of the object.
class FloorProcess {
public:
    FloorProcess() {
        std::string line = "\"" + Path() + "\" turbo_on.png";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process)) return;
        for (int i = 0; i < 400 && m_window == nullptr; ++i) {
            m_window = FindWindowA("VantorFadeFloor", nullptr);
            if (m_window == nullptr) Sleep(25);
        }
    }
    ~FloorProcess() {
        if (m_window != nullptr) PostMessageA(m_window, WM_CLOSE, 0, 0);
        if (m_process.hProcess == nullptr) return;
        WaitForSingleObject(m_process.hProcess, 5000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    FloorProcess(const FloorProcess&) = delete;
    FloorProcess& operator=(const FloorProcess&) = delete;

    static std::string Path() { return TestExeFolder() + "fade_floor.exe"; }
    bool Started() const { return m_window != nullptr; }
    void Fade() const { PostMessageA(m_window, WM_APP, 0, 0); }

private:
    PROCESS_INFORMATION m_process = {};
    HWND m_window = nullptr;
};

// The CPU time a process spends in the 2.5 s after `start`; `whileWaiting` runs about every millisecond.
template <typename Poll>
double CpuDuringFade(unsigned process, double cpuBefore, const LARGE_INTEGER& start, Poll whileWaiting) {
    while (MsSince(start) < kFadeSpanMs) {
        whileWaiting(MsSince(start));
        Sleep(1);
    }
    return CpuMs(process) - cpuBefore;
}

double Sum(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum;
}

void PrintFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s:", what);
    for (double f : figures) std::printf(" %.1f", f);
    std::printf(" ms (mean %.1f ms, %.2f%% of 2500 ms)\n", Sum(figures) / double(figures.size()), Sum(figures) / double(figures.size()) / 25.0);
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
        FloorProcess floor;
        if (!vantor.Started() || !vantor.RoundTrip() || !floor.Started()) {
            std::printf("Vantor.exe or fade_floor.exe did not start\n");
            return;
        }
        const unsigned process = LinuxPidOf(TestExeFolder() + "Vantor.exe"), floorProcess = LinuxPidOf(FloorProcess::Path());
        if (process == 0 || floorProcess == 0) {
            std::printf("the Linux processes of Vantor.exe and fade_floor.exe are not to be found\n");
            return;
        }
        // The same span without a press, for comparison.
        const double idleBefore = CpuMs(process);
        Sleep(2500);
        const double idleCpu = CpuMs(process) - idleBefore;
        machine.ClearJournal();
        const UINT broadcast = RegisterWindowMessageA("WM_VELD_BROADCAST_MESSAGE");
        std::vector<double> floorCpu, programCpu, shownMs;
        double switchMs = -1;
        const HWND osd = FindWindowA("TOsdForm", nullptr);
        const unsigned long workingSetBefore = WorkingSetKb(process);
        // Turbo on, off, on, off: each press fades the display and switches once the fade is over.
        for (int i = 0; i < kPresses; ++i) {
            LARGE_INTEGER start;
            double before = CpuMs(floorProcess);
            QueryPerformanceCounter(&start);
            floor.Fade();
            floorCpu.push_back(CpuDuringFade(floorProcess, before, start, [](double) {}));
            Sleep(500);
            before = CpuMs(process);
            QueryPerformanceCounter(&start);
            PostMessageA(HWND_BROADCAST, broadcast, 0x2255, 0);
            double shown = -1;
            programCpu.push_back(CpuDuringFade(process, before, start, [&](double ms) {
                if (shown < 0 && IsWindowVisible(osd)) shown = ms;
                if (i == 0 && switchMs < 0 && !machine.ValueWrites().empty()) switchMs = ms;
            }));
            shownMs.push_back(shown);
            for (int wait = 0; i == 0 && switchMs < 0 && wait < 7500; ++wait) {
                if (!machine.ValueWrites().empty()) switchMs = MsSince(start);
                Sleep(1);
            }
            Sleep(1500);  // the switch, the service's notice, the status window
        }
        std::printf("Vantor.exe CPU time in 2.5 s without a press: %.1f ms\n", idleCpu);
        PrintFigures("fade floor, a bare per-pixel window faded in 49 steps, CPU time per fade", floorCpu);
        PrintFigures("Vantor.exe CPU time during the 2.5 s after each press", programCpu);
        std::printf("Vantor.exe's fade CPU time as a ratio to the floor: %.2f\n", Sum(programCpu) / Sum(floorCpu));
        std::printf("press to the first value written on the board: %.0f ms\n", switchMs);
        std::printf("press to the display on the screen (on, off, on, off; -1: never seen):");
        for (double ms : shownMs) std::printf(" %.1f", ms);
        std::printf(" ms\n");
        std::printf("Vantor.exe's working set before the first press %lu KB, after the last press's fade and switch %lu KB\n",
                    workingSetBefore, WorkingSetKb(process));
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
