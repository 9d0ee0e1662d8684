#pragma once
// Sequences the feedback of a turbo switch: which window shows at which opacity, the fade on a
// worker thread, and the closure that makes the switch once the fade is over. While that thread
// runs, AnimationBusy is 1 and the mode controller drops button presses.
#include "component/Thread.h"
#include "forms/OsdLayout.h"

#include <cstdint>
#include <functional>

// 1 while an animation thread runs; written only by interlocked exchange.
extern volatile LONG AnimationBusy;

using TFinishedEvent = std::function<void(int)>;

enum FadeTarget : std::uint32_t { fadeNothing = 0, fadeOsd = 1, fadeStatus = 2 };

constexpr std::uint32_t kFadeSteps = 50;
constexpr std::uint32_t kFadeStepMs = 50;
constexpr std::uint32_t kFadeMs = kFadeSteps * kFadeStepMs;

// The opacity of step 1..49 of a fade from or to the maximum.
constexpr std::uint8_t FadeValue(std::uint32_t maximum, std::uint32_t step, bool fadeOut) {
    return static_cast<std::uint8_t>(maximum * (fadeOut ? kFadeSteps - step : step) / kFadeSteps);
}

// One applied step, as the thread saw it: `elapsed` ms after the fade's start, due at step × 50.
struct FadeStep {
    std::uint32_t target;
    std::uint32_t step;
    std::uint8_t alpha;
    std::uint32_t elapsed;
};

class TOsdAnimationThread : public TThread {
public:
    explicit TOsdAnimationThread(std::uint32_t delay);

    TFinishedEvent OnFinished;
    std::uint32_t Delay;
    std::uint32_t Target = fadeOsd;
    bool FadeOut = true;

    // Sees every applied step on the thread that applied it; for tests and the benchmark.
    static std::function<void(const FadeStep&)> OnStep;

protected:
    void Execute() override;

private:
    void Fade(std::uint32_t maximum);
    void Apply(std::uint32_t step, std::uint8_t alpha, std::uint32_t elapsed);
};

// The feedback as the program's mode controller and turbo action call it; OsdManipulator implements
// it, a recording fake can stand in. A feedback ends by calling its closure on the animation
// thread, with an argument of 0.
class FeedbackPort {
public:
    using Finished = TFinishedEvent;
    virtual ~FeedbackPort() = default;
    virtual void Initialize() = 0;
    virtual bool IsAnimating() const = 0;
    virtual void ShowTurboOn(bool showOsd, bool showStatus, Finished onFinished) = 0;
    virtual void ShowTurboOff(bool showOsd, bool showStatus, Finished onFinished) = 0;
    virtual void ShowWarning(Finished onFinished) = 0;
    // GUI thread only.
    virtual void ShowStatus() = 0;
    virtual void HideStatus() = 0;
};

class OsdManipulator : public FeedbackPort {
public:
    static OsdManipulator& Instance();

    void Initialize() override;
    void ShowTurboOn(bool showOsd, bool showStatus, TFinishedEvent onFinished) override;
    void ShowTurboOff(bool showOsd, bool showStatus, TFinishedEvent onFinished) override;
    void ShowWarning(TFinishedEvent onFinished) override;
    // GUI thread only: an animation thread's closure hands them over with Synchronize.
    void ShowStatus() override;
    void HideStatus() override;
    bool IsAnimating() const override { return AnimationBusy == 1; }
    // Serves the GUI thread's messages until no animation thread runs: at the program's end the
    // forms must outlive the thread, and a switch it began must not stop between two item writes.
    void WaitForAnimationEnd();

private:
    OsdManipulator() = default;
    void StartAnimation(std::uint32_t target, bool fadeOut, std::uint32_t delay, TFinishedEvent onFinished);
    void ShowOsdAndFade(OsdImage image, std::uint32_t delay, TFinishedEvent onFinished);

    TOwnedThreads m_animations;
};
