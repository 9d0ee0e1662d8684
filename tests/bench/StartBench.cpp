// Figures of the program's start under Wine: the time from starting Vantor.exe until its message
// loop answers (every form made, the mode controller started), and its memory once started, read
// from the Linux side (resident set and its peak), over several starts. Folders of other builds
// may be given: the builds are then started in turn, so that a change of the machine's load
// falls on all of them alike.
#include "support/VantorProcess.h"
#include "support/VirtualMachine.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kStarts = 15;

double NowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return tolower(x) == tolower(y); });
}

// A "VmRSS:" style line of the Linux process that runs this program file, in kB; 0 when not found.
long LinuxStatus(const std::string& program, const std::string& field) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    long value = 0;
    do {
        const std::string pid = found.cFileName;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream cmdline("Z:\\proc\\" + pid + "\\cmdline", std::ios::binary);
        const std::string command((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        // The Windows path is the process's first argument there; other programs of that name may run.
        if (!EqualsNoCase(command.substr(0, command.find('\0')), program)) continue;
        std::ifstream status("Z:\\proc\\" + pid + "\\status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field + ":", 0) == 0) value = std::stol(line.substr(field.size() + 1));
    } while (value == 0 && FindNextFileA(search, &found));
    FindClose(search);
    return value;
}

struct Start {
    double ms;
    long rssKb;
    long peakKb;
};

bool MeasureOnce(const std::string& folder, Start& start) {
    const double begun = NowMs();
    VantorProcess vantor(folder, VantorProcess::Wait::No);
    HWND main = nullptr;
    while (main == nullptr && NowMs() - begun < 20000 && vantor.Running()) {
        main = FindWindowA("TMainForm", "Vantor");
        if (main == nullptr) Sleep(2);
    }
    DWORD_PTR result = 0;
    if (main == nullptr || SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &result) == 0) return false;
    start.ms = NowMs() - begun;
    Sleep(300);  // settled
    start.rssKb = LinuxStatus(folder + "Vantor.exe", "VmRSS");
    start.peakKb = LinuxStatus(folder + "Vantor.exe", "VmHWM");
    PostMessageA(main, WM_USER, 0x55, 0);
    vantor.WaitForExit(10000);
    return true;
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    std::vector<double> times;
    std::vector<long> rss, peaks;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders(argv + 1, argv + argc);
    if (folders.empty()) folders.push_back(TestExeFolder());
    VirtualMachine machine;
    std::vector<Figures> figures(folders.size());
    for (int i = 0; i < kStarts; ++i)
        for (size_t f = 0; f < folders.size(); ++f) {
            Start start = {};
            if (!MeasureOnce(folders[f], start)) {
                std::printf("Vantor.exe did not start from %s\n", folders[f].c_str());
                return 1;
            }
            figures[f].times.push_back(start.ms);
            figures[f].rss.push_back(start.rssKb);
            figures[f].peaks.push_back(start.peakKb);
        }
    for (size_t f = 0; f < folders.size(); ++f) {
        const Figures& m = figures[f];
        std::printf("%s\n", folders[f].c_str());
        std::printf("  start to answering message loop: median %.0f ms, best %.0f ms, worst %.0f ms (%d starts)\n",
                    Median(m.times), *std::min_element(m.times.begin(), m.times.end()),
                    *std::max_element(m.times.begin(), m.times.end()), kStarts);
        std::printf("  resident memory once started: median %ld kB, peak median %ld kB\n", Median(m.rss), Median(m.peaks));
    }
    return 0;
}
