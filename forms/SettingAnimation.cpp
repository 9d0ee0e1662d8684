/*
 * Runs the settings dialog's unroll, roll-up and logo cross-fade on worker threads; each drawing
 * step goes to the GUI thread through Synchronize, while the pacing sleeps stay on the worker. The
 * expand and collapse threads redraw the dialog's background bitmap from the whole skin held in
 * BkSave, moving the bottom band and changing the opacity. Each of them signals the shared
 * auto-reset event when its Execute ends. The logo thread blends the two logos on its own thread
 * and hands only finished frames over.
 */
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

// Auto-reset and created signalled, so the first wait returns at once and each successful wait
// takes the signal until the next SetEvent; the function-local static is created once even if
// threads race to the first call.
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
        // Unsigned subtraction stays right across the tick counter's wrap: a start of 0xFFFFFF00
        // and a now of 0x100 give 0x200 ms.
        const DWORD spent = GetTickCount() - start;
        if (spent >= kEventWaitMs) return;
        // Only a pending sent message loops; taking the event, the timeout or a failure all end
        // the wait. Peeking lets messages sent from other threads be delivered here, so a worker
        // handing work over that way is not held up.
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
    : TThread(true), m_background(background), m_expand(expand ? 1 : 0) {}

// Set even when a stop request made Run skip every step, so a waiting opening or closing is
// released.
void TLayoutExpandThread::Execute() {
    if (m_expand != 0)
        Expand();
    else
        Collapse();
    SetEvent(SettingAnimationEvent());
}

void TLayoutExpandThread::Expand() {
    m_row = kTitleRows;
    m_previousRow = 0;
    m_alpha = 0;
    Run(&TLayoutExpandThread::DrawRows);
    // Opacity 0, 10, …, 250 in 26 steps; the next value, 260, would not fit a byte, so 255 is set
    // after the loop.
    for (m_alpha = 0; m_alpha <= 250 && !Terminated(); m_alpha += kFadeInStep) {
        Run(&TLayoutExpandThread::SetAlpha);
        Pause(kFadeInMs);
    }
    m_alpha = 255;
    Run(&TLayoutExpandThread::SetAlpha);
    // Rows 43, 46, …, 334 in 99 steps, each copying three more skin rows and pushing the band
    // down; 336 − 40 is not a multiple of 3, so row 336 is drawn on its own.
    for (m_row = kTitleRows + kRowStep; m_row < kBottomBandTop; m_row += kRowStep) {
        Run(&TLayoutExpandThread::DrawRows);
        m_previousRow = m_row;
    }
    m_row = kBottomBandTop;
    Run(&TLayoutExpandThread::DrawRows);
    // Pieces not made during the fade are finished here, before any control is shown.
    while (RunBetweenSteps()) {
    }
    Run(&TLayoutExpandThread::ShowControls);
}

// The GUI thread's work comes out of the pause, so the fade keeps its pace.
void TLayoutExpandThread::Pause(DWORD ms) {
    const DWORD start = GetTickCount();
    // Nothing is visible at opacity 0, so the work waits for the first visible step; work taking
    // 50 ms leaves nothing of a 30 ms pause to sleep.
    if (m_alpha > 0) RunBetweenSteps();
    const DWORD spent = GetTickCount() - start;
    if (spent < ms) Sleep(ms - spent);
}

bool TLayoutExpandThread::RunBetweenSteps() {
    if (!BetweenSteps || Terminated()) return false;
    bool more = false;
    Synchronize([this, &more] { more = BetweenSteps(); });
    // Cleared once it reports nothing left, so later calls return false without going to the GUI
    // thread.
    if (!more) BetweenSteps = nullptr;
    return more;
}

void TLayoutExpandThread::Collapse() {
    Run(&TLayoutExpandThread::HideControls);
    m_row = kBottomBandTop;
    m_previousRow = 0;
    m_alpha = 255;
    Run(&TLayoutExpandThread::DrawRows);
    // The band rises through rows 333, 330, …, 42, then 40; only DrawBottom runs, so rows above
    // the band keep the skin and rows below it become the key colour.
    for (m_row = kBottomBandTop - kRowStep; m_row >= kTitleRows; m_row -= kRowStep)
        Run(&TLayoutExpandThread::DrawBottom);
    m_row = kTitleRows;
    Run(&TLayoutExpandThread::DrawBottom);
    // Opacity 255, 245, …, 5 with plain sleeps, as nothing runs between these steps; 0 is set
    // after the loop.
    for (m_alpha = 255; m_alpha >= 0 && !Terminated(); m_alpha -= kFadeInStep) {
        Run(&TLayoutExpandThread::SetAlpha);
        Sleep(kFadeOutMs);
    }
    m_alpha = 0;
    Run(&TLayoutExpandThread::SetAlpha);
}

// A thread asked to stop skips its remaining steps.
void TLayoutExpandThread::Run(void (TLayoutExpandThread::*step)()) {
    if (!Terminated()) Synchronize([this, step] { (this->*step)(); });
}

void TLayoutExpandThread::DrawRows() {
    TBitmap& skin = g_SettingForm->BkSave.Picture.Bitmap;
    const int width = skin.Width();
    // Copies rows [previous, row) from the same rows of the skin, e.g. 40–42 when moving from 40
    // to 43; nothing when the row has not grown.
    if (m_row > m_previousRow) {
        const RECT rows = {0, m_previousRow, width, m_row};
        m_background.Canvas().CopyRect(rows, skin.Canvas(), rows);
    }
    Report({StepKind::DrawRows, m_row, m_previousRow, m_alpha}, OnStep);
    DrawBottom();
}

void TLayoutExpandThread::DrawBottom() {
    TBitmap& skin = g_SettingForm->BkSave.Picture.Bitmap;
    const int width = skin.Width();
    const int height = skin.Height();
    // With the skin's 373 rows the band is 37 rows tall; at row 100 it covers 100–136 and rows
    // 137–372 get the key colour.
    const int bandHeight = height - kBottomBandTop;
    const RECT band = {0, kBottomBandTop, width, height};
    const RECT target = {0, m_row, width, m_row + bandHeight};
    m_background.Canvas().CopyRect(target, skin.Canvas(), band);
    if (m_row + bandHeight < height) {
        m_background.Canvas().Brush.Color = kTransparentKey;
        m_background.Canvas().FillRect({0, m_row + bandHeight, width, height});
    }
    m_background.Changed();
    // Paints what the change invalidated at once, so each step is on screen before the next.
    UpdateWindow(g_SettingForm->Handle());
    Report({StepKind::DrawBottom, m_row, m_previousRow, m_alpha}, OnStep);
}

void TLayoutExpandThread::SetAlpha() {
    const auto alpha = static_cast<std::uint8_t>(m_alpha);
    g_SettingForm->LayeredMaker().SetAlpha(alpha);
    g_SettingForm->LayeredMaker().Update();
    if (g_SettingShadowForm != nullptr) g_SettingShadowForm->SetOpacity(alpha);
    Report({StepKind::SetAlpha, m_row, m_previousRow, m_alpha}, OnStep);
}

void TLayoutExpandThread::ShowControls() {
    SettingLayout::Instance().ShowControls();
    Report({StepKind::ShowControls, m_row, m_previousRow, m_alpha}, OnStep);
}

void TLayoutExpandThread::HideControls() {
    SettingLayout::Instance().HideControls();
    if (g_SettingShadowForm != nullptr) g_SettingShadowForm->Hide();
    Report({StepKind::HideControls, m_row, m_previousRow, m_alpha}, OnStep);
}

// --- logo cross-fade ---

std::function<void(const Step&)> TLogoChangeThread::OnStep;

TLogoChangeThread::TLogoChangeThread(const std::string& folder, int oldIndex, int newIndex)
    : TThread(true), m_folder(folder), m_oldIndex(oldIndex), m_newIndex(newIndex) {
    m_work.SetPixelFormat(TPixelFormat::pf32bit);
}

void TLogoChangeThread::Execute() {
    try {
        // These locals own the bitmaps and free them when the try block ends; the raw members
        // point at them only while PlayFrames runs.
        auto newLogo = std::make_unique<TBitmap>();
        auto frame = std::make_unique<TBitmap>();
        TBitmap oldLogo;
        LoadPng(m_folder + LogoFileName(m_newIndex), *newLogo);
        LoadPng(m_folder + LogoFileName(m_oldIndex), oldLogo);
        m_newLogo = newLogo.get();
        m_frame = frame.get();
        PlayFrames(oldLogo);
    } catch (const std::exception& e) {
        // A logo that cannot be loaded ends the cross-fade; the dialog must not stay disabled.
        OutputDebugStringA((std::string("Logo cross-fade: ") + e.what() + "\r\n").c_str());
    }
    m_newLogo = nullptr;
    m_frame = nullptr;
    if (OnFinished) OnFinished(0);
}

void TLogoChangeThread::PlayFrames(TBitmap& oldLogo) {
    // Frame 0 shows the old logo at 255 and frame 30 only the new one; each frame restarts from
    // the new logo, so the blends do not accumulate.
    for (int i = 0; i < kLogoFrames && !Terminated(); ++i) {
        m_frame->Assign(*m_newLogo);
        kiln::BlendBitmap(oldLogo, *m_frame, LogoOpacity(i));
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
    const RECT under = {logo.Left(), logo.Top(), logo.Left() + m_frame->Width(), logo.Top() + m_frame->Height()};
    kiln::CopyCanvasRect(g_SettingForm->Background.Picture.Bitmap.Canvas(), m_work, under);
    kiln::AlphaBlendBitmap(*m_frame, m_work, 255);
    logo.Picture.Bitmap.Assign(m_work);
}
