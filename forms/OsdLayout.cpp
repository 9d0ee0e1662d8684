#include "forms/OsdLayout.h"

#include "component/ExeFolder.h"
#include "forms/Osd.h"
#include "forms/Status.h"
#include "forms/VdMultiLang.h"
#include "gfx/PngReader.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <cstring>

namespace {

constexpr const char* kOsdImageFiles[3] = {"warning.png", "turbo_off.png", "turbo_on.png"};
constexpr int kStatusMargin = 10;
constexpr RECT kWarningTitle = {103, 53, 223, 91};
constexpr RECT kWarningText = {63, 200, 263, 281};

void MoveTo(TForm& form, int left, int top) {
    form.Left = left;
    form.Top = top;
    SetWindowPos(form.Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetClientSize(TForm& form, const TBitmap& bitmap) {
    form.ClientWidth = bitmap.Width();
    form.ClientHeight = bitmap.Height();
    SetWindowPos(form.Handle(), nullptr, 0, 0, bitmap.Width(), bitmap.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Top-most again on every show: another top-most window may have come up since.
void ShowOnTop(TForm& form) {
    SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

}  // namespace

// Text is laid out in the whole rectangle, but only the part inside the bitmap is written back.
void DrawTextKeepingAlpha(TBitmap& bitmap, const std::string& text, const RECT& rect, UINT format) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const RECT whole = {0, 0, bitmap.Width(), bitmap.Height()};
    RECT inside;
    if (width <= 0 || height <= 0 || !IntersectRect(&inside, &rect, &whole)) return;
    TBitmap plain;
    kiln::CopyCanvasRect(bitmap.Canvas(), plain, rect);
    TBitmap drawn;
    drawn.Assign(plain);
    drawn.SetPixelFormat(TPixelFormat::pf32bit);
    drawn.Canvas().Font = bitmap.Canvas().Font;
    const RECT local = {0, 0, width, height};
    kiln::TTextLayout::Shared().DrawText(drawn.Canvas(), text, local, format);
    GdiFlush();
    for (int y = inside.top; y < inside.bottom; ++y) {
        const uint8_t* from = drawn.ScanLine(y - rect.top);
        uint8_t* to = bitmap.ScanLine(y);
        for (int x = inside.left; x < inside.right; ++x)
            std::memcpy(to + 4 * x, from + 4 * (x - rect.left), 3);
    }
    bitmap.Changed();
}

StatusLayout& StatusLayout::Instance() {
    static StatusLayout* instance = new StatusLayout();
    return *instance;
}

void StatusLayout::Initialize() {
    TBitmap& background = g_StatusForm->Background.Picture.Bitmap;
    LoadSkinPng(GetResourceFolder() + "turbo_mode.png", background);
    maker_.SetClickThrough(true);
    maker_.SetUsePerPixelAlpha(true);
    maker_.Apply(g_StatusForm, background);
    SetClientSize(*g_StatusForm, background);
}

void StatusLayout::Push(std::uint8_t alpha) {
    alpha_ = alpha;
    maker_.SetUseConstantAlpha(true);
    maker_.SetAlpha(alpha);
    maker_.Apply(g_StatusForm, g_StatusForm->Background.Picture.Bitmap);
}

void StatusLayout::Show(std::uint8_t alpha) {
    TStatusForm& form = *g_StatusForm;
    MoveTo(form, GetSystemMetrics(SM_CXSCREEN) - form.ClientWidth - kStatusMargin, kStatusMargin);
    Push(alpha);
    ShowOnTop(form);
}

void StatusLayout::SetAlpha(std::uint8_t alpha) { Push(alpha); }

void StatusLayout::Hide() { g_StatusForm->Hide(); }

OsdLayout& OsdLayout::Instance() {
    static OsdLayout* instance = new OsdLayout();
    return *instance;
}

void OsdLayout::Initialize() {
    maker_ = std::make_unique<kiln::TPerPixelLayeredWindowMaker>();
    maker_->SetUseConstantAlpha(true);
    maker_->SetClickThrough(false);
    maker_->SetUsePerPixelAlpha(true);
    LoadImages();
    DrawWarningTexts();
    g_OsdForm->Background.Picture.Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    SetClientSize(*g_OsdForm, *images_[osdWarning]);
}

// The warning holds its texts' rectangles; the other two take its place in the window.
void OsdLayout::LoadImages() {
    for (int i = 0; i < 3; ++i) {
        images_[i] = std::make_unique<TBitmap>();
        LoadSkinPng(GetResourceFolder() + kOsdImageFiles[i], *images_[i]);
    }
    const TBitmap& warning = *images_[osdWarning];
    RequireImageSize(GetResourceFolder() + kOsdImageFiles[osdWarning], warning, kWarningText.right, kWarningText.bottom, false);
    for (OsdImage i : {osdTurboOff, osdTurboOn})
        RequireImageSize(GetResourceFolder() + kOsdImageFiles[i], *images_[i], warning.Width(), warning.Height(), true);
}

void OsdLayout::DrawWarningTexts() {
    TBitmap& warning = *images_[osdWarning];
    const kiln::VdMultiLang& texts = kiln::VdMultiLang::Instance();
    TFont& font = warning.Canvas().Font;
    font.SetName("Arial");
    font.SetColor(0xFFFFFF);
    font.SetStyle(fsBold);
    font.SetHeight(-16);
    DrawTextKeepingAlpha(warning, texts.Text("Warning"), kWarningTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    font.SetStyle(0);
    font.SetHeight(-11);
    if (texts.LanguageName() == "Japanese") font.SetCharset(SHIFTJIS_CHARSET);
    DrawTextKeepingAlpha(warning, texts.Text("OcWarn"), kWarningText, DT_CENTER | DT_WORDBREAK);
}

void OsdLayout::Show(OsdImage index) {
    TOsdForm& form = *g_OsdForm;
    alpha_ = 255;
    maker_->SetAlpha(255);
    MoveTo(form, (GetSystemMetrics(SM_CXSCREEN) - form.ClientWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - form.ClientHeight) / 2);
    shown_ = index;
    form.Background.Picture.Bitmap.Assign(*images_[index]);
    maker_->Apply(&form, form.Background.Picture.Bitmap);
    ShowOnTop(form);
}

void OsdLayout::SetAlpha(std::uint8_t alpha) {
    alpha_ = alpha;
    maker_->SetUseConstantAlpha(true);
    maker_->SetAlpha(alpha);
    maker_->Apply(g_OsdForm, g_OsdForm->Background.Picture.Bitmap);
}

void OsdLayout::Hide() { g_OsdForm->Hide(); }
