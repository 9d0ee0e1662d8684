#include "forms/SettingAnimation.h"

#include "component/Application.h"
#include "forms/Setting.h"
#include "forms/SettingLayout.h"
#include "forms/Settingshadow.h"
#include "gfx/PngReader.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <memory>

using namespace setting_animation;

namespace {

constexpr TColor kTransparentKey = 0xFF00FF;
constexpr const char* kLogoNames[] = {"turbo_black.png", "turbo_red.png"};

void Report(const Step& step, const std::function<void(const Step&)>& hook) {
    if (hook) hook(step);
}

}  // namespace

HANDLE SettingAnimationEvent() {
    static const HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);  // lives as long as the process
    return event;
}

void WaitForSettingAnimation() {
    HANDLE event = SettingAnimationEvent();
    if (!Application().IsGuiThread()) {
        WaitForSingleObject(event, kEventWaitMs);
        return;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= kEventWaitMs) return;
        if (MsgWaitForMultipleObjects(1, &event, FALSE, kEventWaitMs - spent, QS_SENDMESSAGE) != WAIT_OBJECT_0 + 1)
            return;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // serves sent messages only
    }
}

TOwnedThreads& SettingAnimations() {
    static auto* threads = new TOwnedThreads();  // lives as long as the process
    return *threads;
}

const char* LogoFileName(int index) { return kLogoNames[index]; }

// --- expand and collapse ---

std::function<void(const Step&)> TLayoutExpandThread::OnStep;

TLayoutExpandThread::TLayoutExpandThread(TBitmap& background, bool expand)
    : TThread(true), background_(background), expand_(expand ? 1 : 0) {}

void TLayoutExpandThread::Execute() {
    if (expand_ != 0)
        Expand();
    else
        Collapse();
    SetEvent(SettingAnimationEvent());
}

void TLayoutExpandThread::Expand() {
    row_ = kTitleRows;
    previousRow_ = 0;
    alpha_ = 0;
    Run(&TLayoutExpandThread::DrawRows);
    for (alpha_ = 0; alpha_ <= 250 && !Terminated(); alpha_ += kFadeInStep) {
        Run(&TLayoutExpandThread::SetAlpha);
        Pause(kFadeInMs);
    }
    alpha_ = 255;
    Run(&TLayoutExpandThread::SetAlpha);
    for (row_ = kTitleRows + kRowStep; row_ < kBottomBandTop; row_ += kRowStep) {
        Run(&TLayoutExpandThread::DrawRows);
        previousRow_ = row_;
    }
    row_ = kBottomBandTop;
    Run(&TLayoutExpandThread::DrawRows);
    while (RunBetweenSteps()) {
    }
    Run(&TLayoutExpandThread::ShowControls);
}

// The GUI thread's work comes out of the pause, so the fade keeps its pace.
void TLayoutExpandThread::Pause(DWORD ms) {
    const DWORD start = GetTickCount();
    if (alpha_ > 0) RunBetweenSteps();
    const DWORD spent = GetTickCount() - start;
    if (spent < ms) Sleep(ms - spent);
}

bool TLayoutExpandThread::RunBetweenSteps() {
    if (!BetweenSteps || Terminated()) return false;
    bool more = false;
    Synchronize([this, &more] { more = BetweenSteps(); });
    if (!more) BetweenSteps = nullptr;
    return more;
}

void TLayoutExpandThread::Collapse() {
    Run(&TLayoutExpandThread::HideControls);
    row_ = kBottomBandTop;
    previousRow_ = 0;
    alpha_ = 255;
    Run(&TLayoutExpandThread::DrawRows);
    for (row_ = kBottomBandTop - kRowStep; row_ >= kTitleRows; row_ -= kRowStep) Run(&TLayoutExpandThread::DrawBottom);
    row_ = kTitleRows;
    Run(&TLayoutExpandThread::DrawBottom);
    for (alpha_ = 255; alpha_ >= 0 && !Terminated(); alpha_ -= kFadeInStep) {
        Run(&TLayoutExpandThread::SetAlpha);
        Sleep(kFadeOutMs);
    }
    alpha_ = 0;
    Run(&TLayoutExpandThread::SetAlpha);
}

// A thread asked to stop skips its remaining steps.
void TLayoutExpandThread::Run(void (TLayoutExpandThread::*step)()) {
    if (!Terminated()) Synchronize([this, step] { (this->*step)(); });
}

void TLayoutExpandThread::DrawRows() {
    TBitmap& skin = g_SettingForm->BkSave.Picture.Bitmap;
    const int width = skin.Width();
    if (row_ > previousRow_) {
        const RECT rows = {0, previousRow_, width, row_};
        background_.Canvas().CopyRect(rows, skin.Canvas(), rows);
    }
    Report({StepKind::DrawRows, row_, previousRow_, alpha_}, OnStep);
    DrawBottom();
}

void TLayoutExpandThread::DrawBottom() {
    TBitmap& skin = g_SettingForm->BkSave.Picture.Bitmap;
    const int width = skin.Width();
    const int height = skin.Height();
    const int bandHeight = height - kBottomBandTop;
    const RECT band = {0, kBottomBandTop, width, height};
    const RECT target = {0, row_, width, row_ + bandHeight};
    background_.Canvas().CopyRect(target, skin.Canvas(), band);
    if (row_ + bandHeight < height) {
        background_.Canvas().Brush.Color = kTransparentKey;
        background_.Canvas().FillRect({0, row_ + bandHeight, width, height});
    }
    background_.Changed();
    UpdateWindow(g_SettingForm->Handle());
    Report({StepKind::DrawBottom, row_, previousRow_, alpha_}, OnStep);
}

void TLayoutExpandThread::SetAlpha() {
    const auto alpha = static_cast<std::uint8_t>(alpha_);
    g_SettingForm->LayeredMaker().SetAlpha(alpha);
    g_SettingForm->LayeredMaker().Update();
    if (g_SettingShadowForm != nullptr) g_SettingShadowForm->SetOpacity(alpha);
    Report({StepKind::SetAlpha, row_, previousRow_, alpha_}, OnStep);
}

void TLayoutExpandThread::ShowControls() {
    SettingLayout::Instance().ShowControls();
    Report({StepKind::ShowControls, row_, previousRow_, alpha_}, OnStep);
}

void TLayoutExpandThread::HideControls() {
    SettingLayout::Instance().HideControls();
    if (g_SettingShadowForm != nullptr) g_SettingShadowForm->Hide();
    Report({StepKind::HideControls, row_, previousRow_, alpha_}, OnStep);
}

// --- logo cross-fade ---

std::function<void(const Step&)> TLogoChangeThread::OnStep;

TLogoChangeThread::TLogoChangeThread(const std::string& folder, int oldIndex, int newIndex)
    : TThread(true), folder_(folder), oldIndex_(oldIndex), newIndex_(newIndex) {
    work_.SetPixelFormat(TPixelFormat::pf32bit);
}

void TLogoChangeThread::Execute() {
    try {
        auto newLogo = std::make_unique<TBitmap>();
        auto frame = std::make_unique<TBitmap>();
        TBitmap oldLogo;
        LoadPng(folder_ + LogoFileName(newIndex_), *newLogo);
        LoadPng(folder_ + LogoFileName(oldIndex_), oldLogo);
        newLogo_ = newLogo.get();
        frame_ = frame.get();
        PlayFrames(oldLogo);
    } catch (const std::exception& e) {
        // A logo that cannot be loaded ends the cross-fade; the dialog must not stay disabled.
        OutputDebugStringA((std::string("Logo cross-fade: ") + e.what() + "\r\n").c_str());
    }
    newLogo_ = nullptr;
    frame_ = nullptr;
    if (OnFinished) OnFinished(0);
}

void TLogoChangeThread::PlayFrames(TBitmap& oldLogo) {
    for (int i = 0; i < kLogoFrames && !Terminated(); ++i) {
        frame_->Assign(*newLogo_);
        kiln::BlendBitmap(oldLogo, *frame_, LogoOpacity(i));
        const int opacity = LogoOpacity(i);
        Synchronize([this, opacity] {
            ShowFrame();
            Report({StepKind::LogoFrame, 0, 0, opacity}, OnStep);
        });
        Sleep(kLogoFrameMs);
    }
}

void TLogoChangeThread::ShowFrame() {
    TImage& logo = g_SettingForm->PowerLogo;
    const RECT under = {logo.Left(), logo.Top(), logo.Left() + frame_->Width(), logo.Top() + frame_->Height()};
    kiln::CopyCanvasRect(g_SettingForm->Background.Picture.Bitmap.Canvas(), work_, under);
    kiln::AlphaBlendBitmap(*frame_, work_, 255);
    logo.Picture.Bitmap.Assign(work_);
}
