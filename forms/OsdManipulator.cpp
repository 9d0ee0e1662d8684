#include "forms/OsdManipulator.h"

#include "component/Application.h"
#include "component/DynamicLink.h"
#include "component/Errors.h"
#include "component/Handles.h"
#include "forms/OsdLayout.h"

#include <mmsystem.h>

#include <string>

volatile LONG AnimationBusy = 0;

std::function<void(const FadeStep&)> TOsdAnimationThread::OnStep;

namespace {

constexpr std::uint32_t kWarningHoldMs = 10000;
constexpr std::uint8_t kStatusOpacity = 120;

// The fade's clock: winmm's millisecond time and timer period, bound at the first fade from the
// system folder. Imported, winmm.dll would load at every start of the program, and the COM
// libraries it pulls in with it, for a fade that may never come. Without it the tick count serves.
class FadeClock {
public:
    static const FadeClock& Instance() {
        static const FadeClock* const clock = new FadeClock();  // lives until the process ends
        return *clock;
    }
    DWORD Now() const { return m_timeGetTime ? m_timeGetTime() : GetTickCount(); }
    bool RaisePeriod() const { return m_timeBeginPeriod && m_timeBeginPeriod(1) == TIMERR_NOERROR; }
    void RestorePeriod() const { m_timeEndPeriod(1); }

private:
    using TimeFn = DWORD(WINAPI*)();
    using PeriodFn = MMRESULT(WINAPI*)(UINT);

    FadeClock() : m_winmm(LoadLibraryAt(SystemFile("winmm.dll"))) {
        m_timeGetTime = ProcAddress<TimeFn>(m_winmm.get(), "timeGetTime");
        m_timeBeginPeriod = ProcAddress<PeriodFn>(m_winmm.get(), "timeBeginPeriod");
        m_timeEndPeriod = ProcAddress<PeriodFn>(m_winmm.get(), "timeEndPeriod");
        if (!m_timeEndPeriod) m_timeBeginPeriod = nullptr;
    }
    static std::string SystemFile(const char* name) {
        char folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
        return std::string(folder, length < MAX_PATH ? length : 0) + "\\" + name;
    }

    UniqueModule m_winmm;
    TimeFn m_timeGetTime = nullptr;
    PeriodFn m_timeBeginPeriod = nullptr;
    PeriodFn m_timeEndPeriod = nullptr;
};

// The fade sleeps between its steps; a 1 ms timer period lets it wake on the step boundary.
// Held for one fade only, since a finer period costs the whole system power.
class FadeTimerResolution {
public:
    FadeTimerResolution() : m_raised(FadeClock::Instance().RaisePeriod()) {}
    ~FadeTimerResolution() {
        if (m_raised) FadeClock::Instance().RestorePeriod();
    }
    FadeTimerResolution(const FadeTimerResolution&) = delete;
    FadeTimerResolution& operator=(const FadeTimerResolution&) = delete;

private:
    bool m_raised;
};

// Clears the busy flag however the thread leaves its work.
struct BusyRelease {
    ~BusyRelease() { InterlockedExchange(&AnimationBusy, 0); }
};

}  // namespace

TOsdAnimationThread::TOsdAnimationThread(std::uint32_t delay) : TThread(true), Delay(delay) {}

// The status window is the GUI thread's too (the settings dialog, another program's change):
// its updates are handed over there. Only this thread touches the display while it runs.
void TOsdAnimationThread::Execute() {
    const BusyRelease release;
    std::uint32_t maximum = 255;
    if (Target == fadeStatus) {
        maximum = kStatusOpacity;
        if (!FadeOut) Synchronize([] { StatusLayout::Instance().Show(0); });
    }
    Sleep(Delay);
    Fade(maximum);
    if (FadeOut && Target == fadeOsd) OsdLayout::Instance().Hide();
    if (FadeOut && Target == fadeStatus) Synchronize([] { StatusLayout::Instance().Hide(); });
    if (OnFinished) OnFinished(0);
}

// Steps follow the millisecond clock, not the sleeps: a late wake-up skips to the step that is
// due instead of stretching the fade. Step 0 is never applied. The clock is timeGetTime, whose
// resolution follows the timer period; GetTickCount moves in 10-16 ms ticks whatever it is.
void TOsdAnimationThread::Fade(std::uint32_t maximum) {
    const FadeTimerResolution resolution;
    const FadeClock& clock = FadeClock::Instance();
    const DWORD start = clock.Now();
    std::uint32_t elapsed = 0, last = 0;
    while (elapsed < kFadeMs) {
        const std::uint32_t step = elapsed / kFadeStepMs;
        if (step > last) {
            last = step;
            Apply(step, FadeValue(maximum, step, FadeOut), elapsed);
        }
        const std::uint32_t now = clock.Now() - start;
        const std::uint32_t next = (step + 1) * kFadeStepMs;
        if (now < next) Sleep(next - now);
        elapsed = clock.Now() - start;
    }
}

void TOsdAnimationThread::Apply(std::uint32_t step, std::uint8_t alpha, std::uint32_t elapsed) {
    const auto apply = [this, step, alpha, elapsed] {
        if (Target == fadeOsd) OsdLayout::Instance().SetAlpha(alpha);
        if (Target == fadeStatus) StatusLayout::Instance().SetAlpha(alpha);
        if (OnStep) OnStep({Target, step, alpha, elapsed});
    };
    if (Target == fadeStatus)
        Synchronize(apply);
    else
        apply();
}

OsdManipulator& OsdManipulator::Instance() {
    static OsdManipulator* instance = new OsdManipulator();
    return *instance;
}

void OsdManipulator::Initialize() {
    StatusLayout::Instance().Initialize();
    OsdLayout::Instance().Initialize();
}

void OsdManipulator::StartAnimation(std::uint32_t target, bool fadeOut, std::uint32_t delay, TFinishedEvent onFinished) {
    auto thread = std::make_unique<TOsdAnimationThread>(delay);
    thread->OnFinished = std::move(onFinished);
    thread->Target = target;
    thread->FadeOut = fadeOut;
    InterlockedExchange(&AnimationBusy, 1);
    m_animations.Start(std::move(thread));
}

// The image is decoded here, at the press. One that cannot be read leaves the display hidden and
// the press goes on as one without it (the same wait, then the closure); the error shows once
// that has begun, so the box holds nothing back.
void OsdManipulator::ShowOsdAndFade(OsdImage image, std::uint32_t delay, TFinishedEvent onFinished) {
    std::string failure;
    try {
        OsdLayout::Instance().Show(image);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    StartAnimation(failure.empty() ? fadeOsd : fadeNothing, true, delay, std::move(onFinished));
    if (!failure.empty()) Application().ShowException(EComponentError(failure));
}

void OsdManipulator::ShowTurboOn(bool showOsd, bool showStatus, TFinishedEvent onFinished) {
    if (showOsd) return ShowOsdAndFade(osdTurboOn, 0, std::move(onFinished));
    StartAnimation(showStatus ? fadeStatus : fadeNothing, false, 0, std::move(onFinished));
}

void OsdManipulator::ShowTurboOff(bool showOsd, bool showStatus, TFinishedEvent onFinished) {
    if (showOsd) return ShowOsdAndFade(osdTurboOff, 0, std::move(onFinished));
    StartAnimation(showStatus ? fadeStatus : fadeNothing, true, 0, std::move(onFinished));
}

void OsdManipulator::ShowWarning(TFinishedEvent onFinished) { ShowOsdAndFade(osdWarning, kWarningHoldMs, std::move(onFinished)); }

void OsdManipulator::ShowStatus() {
    ShowWindow(Application().Handle(), SW_HIDE);
    StatusLayout::Instance().Show(kStatusOpacity);
}

void OsdManipulator::HideStatus() { StatusLayout::Instance().Hide(); }

void OsdManipulator::WaitForAnimationEnd() {
    while (AnimationBusy != 0) {
        Application().ProcessMessages();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    m_animations.Finish();
}
