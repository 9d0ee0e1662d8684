#pragma once
// The settings dialog's two animations, each on a worker thread that touches the dialog only
// through the GUI thread and stops at its next step when asked to: the expand thread fades in the collapsed strip and unrolls the dialog
// (or rolls it up and fades it out), the logo thread cross-fades the role logo. One process-wide
// auto-reset event keeps an expand and a collapse from running at the same time.
#include "component/Bitmap.h"
#include "component/Thread.h"

#include <cstdint>
#include <functional>
#include <string>

namespace setting_animation {

constexpr int kSkinHeight = 373;
constexpr int kTitleRows = 40;
constexpr int kBottomBandTop = 336;
constexpr int kRowStep = 3;
constexpr int kFadeInStep = 10;
constexpr int kFadeInMs = 30;
constexpr int kFadeOutMs = 10;
constexpr int kLogoFrames = 31;
constexpr int kLogoFrameMs = 40;
constexpr DWORD kEventWaitMs = 5000;

// The opacity of the old logo in frame i: 255, 246, 238, ..., 8, 0.
inline std::uint8_t LogoOpacity(int frame) {
    return static_cast<std::uint8_t>(double(kLogoFrames - 1 - frame) * (1.0 / (kLogoFrames - 1)) * 255.0);
}

// What one step did, as the GUI thread ran it; for tests and the benchmark.
enum class StepKind { DrawRows, DrawBottom, SetAlpha, ShowControls, HideControls, LogoFrame };
struct Step {
    StepKind kind;
    int row;          // DrawRows, DrawBottom
    int previousRow;  // DrawRows: the first row copied
    int alpha;        // SetAlpha: the opacity; LogoFrame: the old logo's opacity
};

}  // namespace setting_animation

// The process-wide animation event: auto-reset, created signalled.
HANDLE SettingAnimationEvent();
// The owner of every settings-dialog animation thread: the program's end stops and joins them
// before the dialog goes.
TOwnedThreads& SettingAnimations();
// Waits for the event at most 5 s; on the GUI thread it keeps serving what worker threads hand
// to it, so a running animation can always finish.
void WaitForSettingAnimation();

class TLayoutExpandThread : public TThread {
public:
    TLayoutExpandThread(TBitmap& background, bool expand);

    // Sees every step, on the GUI thread.
    static std::function<void(const setting_animation::Step&)> OnStep;
    // The expand's work for the GUI thread besides its steps: run there in the fade-in's pauses
    // after the first visible step, and until it returns false before the controls show.
    std::function<bool()> BetweenSteps;

protected:
    void Execute() override;

private:
    void Expand();
    void Pause(DWORD ms);
    bool RunBetweenSteps();
    void Collapse();
    void Run(void (TLayoutExpandThread::*step)());
    void DrawRows();
    void DrawBottom();
    void SetAlpha();
    void ShowControls();
    void HideControls();

    TBitmap& m_background;
    std::int32_t m_row = 0;
    std::int32_t m_previousRow = 0;
    std::int32_t m_expand;
    std::int32_t m_alpha = 0;
};

using TFinishedEvent = std::function<void(int)>;

class TLogoChangeThread : public TThread {
public:
    // The logos are read from `folder` (the resource folder).
    TLogoChangeThread(const std::string& folder, int oldIndex, int newIndex);

    // Called on this thread when the cross-fade ends, whether or not it could be played.
    TFinishedEvent OnFinished;
    static std::function<void(const setting_animation::Step&)> OnStep;

protected:
    void Execute() override;

private:
    void PlayFrames(TBitmap& oldLogo);
    void ShowFrame();

    std::string m_folder;
    std::int32_t m_oldIndex;
    std::int32_t m_newIndex;
    TBitmap m_work;
    TBitmap* m_newLogo = nullptr;
    TBitmap* m_frame = nullptr;
};

// The logo file of a role, in the resource folder.
const char* LogoFileName(int index);
