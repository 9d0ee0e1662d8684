/*
 * Drives the two feedback windows as per-pixel-alpha layered windows: each image is loaded from
 * the resource folder into a form's Background bitmap and pushed to the window through a
 * layered-window maker, with a constant opacity laid over the image's own alpha. Initialize must
 * run before the other calls: the status layout loads its one image there, and the display layout
 * creates its maker and fixes the window size. The display decodes its image on each Show and
 * drops it on Hide. DrawTextKeepingAlpha writes the warning's texts into the 32-bit image without
 * touching its alpha bytes.
 */
#include "forms/OsdLayout.h"

#include "component/ExeFolder.h"
#include "forms/Osd.h"
#include "forms/Status.h"
#include "forms/VdMultiLang.h"
#include "gfx/PngReader.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <cstring>

namespace {

// Indexed by OsdImage, so the order must follow the enum's values.
constexpr const char* kOsdImageFiles[3] = {"warning.png", "turbo_off.png", "turbo_on.png"};
constexpr int kStatusMargin = 10;
constexpr RECT kWarningTitle = {103, 53, 223, 91};
// Its right and bottom edges are the size the warning image is checked against in Initialize.
constexpr RECT kWarningText = {63, 200, 263, 281};

// Sets the form's properties as well as the window, so later reads of Left and Top agree with the
// screen; SWP_NOACTIVATE leaves the focus where it is.
void MoveTo(TForm& form, int left, int top) {
    form.Left = left;
    form.Top = top;
    SetWindowPos(form.Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetClientSize(TForm& form, int width, int height) {
    form.ClientWidth = width;
    form.ClientHeight = height;
    SetWindowPos(form.Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    // The text is drawn over a copy of the pixels already there, so it blends with the image
    // beneath it.
    kiln::CopyCanvasRect(bitmap.Canvas(), plain, rect);
    TBitmap drawn;
    drawn.Assign(plain);
    // A 32-bit copy gives 4 bytes a pixel, which the copy loop below relies on.
    drawn.SetPixelFormat(TPixelFormat::pf32bit);
    drawn.Canvas().Font = bitmap.Canvas().Font;
    const RECT local = {0, 0, width, height};
    kiln::TTextLayout::Shared().DrawText(drawn.Canvas(), text, local, format);
    // GDI may batch drawing, so it must be flushed before the pixels are read through ScanLine.
    GdiFlush();
    // Example: a rect of {-10, 5, 90, 25} on an 80×20 bitmap gives inside {0, 5, 80, 20}. Row 5
    // reads row 0 of drawn, and column 0 reads drawn's column 10.
    for (int y = inside.top; y < inside.bottom; ++y) {
        const uint8_t* from = drawn.ScanLine(y - rect.top);
        uint8_t* to = bitmap.ScanLine(y);
        for (int x = inside.left; x < inside.right; ++x)
            std::memcpy(to + 4 * x, from + 4 * (x - rect.left), 3);
    }
    // The scanline writes go around the canvas, so the change is signalled here.
    bitmap.Changed();
}

StatusLayout& StatusLayout::Instance() {
    // Never deleted, so the instance stays usable while other statics are destroyed.
    static StatusLayout* instance = new StatusLayout();
    return *instance;
}

void StatusLayout::Initialize() {
    TBitmap& background = g_StatusForm->Background.Picture.Bitmap;
    LoadSkinPng(GetResourceFolder() + "turbo_mode.png", background);
    // Clicks pass through the status window to whatever lies beneath.
    m_maker.SetClickThrough(true);
    m_maker.SetUsePerPixelAlpha(true);
    m_maker.Apply(g_StatusForm, background);
    SetClientSize(*g_StatusForm, background.Width(), background.Height());
}

void StatusLayout::Push(std::uint8_t alpha) {
    m_alpha = alpha;
    m_maker.SetUseConstantAlpha(true);
    m_maker.SetAlpha(alpha);
    m_maker.Apply(g_StatusForm, g_StatusForm->Background.Picture.Bitmap);
}

// Example: on a 1920-pixel-wide screen with a 200-pixel client width, the window goes to left
// 1710, top 10.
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
    m_maker = std::make_unique<kiln::TPerPixelLayeredWindowMaker>();
    m_maker->SetUseConstantAlpha(true);
    m_maker->SetClickThrough(false);
    m_maker->SetUsePerPixelAlpha(true);
    const std::string folder = GetResourceFolder();
    // Only the sizes are read here; the warning's size becomes the window's.
    const ImageSize warning = ReadSkinPngSize(folder + kOsdImageFiles[osdWarning]);
    RequireImageSize(folder + kOsdImageFiles[osdWarning], warning.width, warning.height, kWarningText.right, kWarningText.bottom, false);
    for (OsdImage i : {osdTurboOff, osdTurboOn}) {
        const ImageSize size = ReadSkinPngSize(folder + kOsdImageFiles[i]);
        // The turbo images must be exactly the warning's size.
        RequireImageSize(folder + kOsdImageFiles[i], size.width, size.height, warning.width, warning.height, true);
    }
    m_width = warning.width;
    m_height = warning.height;
    g_OsdForm->Background.Picture.Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    SetClientSize(*g_OsdForm, m_width, m_height);
}

// The file is read again: it must still be the image the window was sized for.
void OsdLayout::LoadImage(OsdImage index, TBitmap& image) const {
    const std::string path = GetResourceFolder() + kOsdImageFiles[index];
    LoadSkinPng(path, image);
    RequireImageSize(path, image, m_width, m_height, true);
    // The texts are looked up and drawn into each freshly decoded copy.
    if (index == osdWarning) DrawWarningTexts(image);
}

void OsdLayout::DrawWarningTexts(TBitmap& warning) {
    const kiln::VdMultiLang& texts = kiln::VdMultiLang::Instance();
    TFont& font = warning.Canvas().Font;
    font.SetName("Arial");
    font.SetColor(0xFFFFFF);
    font.SetStyle(fsBold);
    // A negative height asks GDI for that character height in pixels: a bold 16-pixel title and an
    // 11-pixel body.
    font.SetHeight(-16);
    DrawTextKeepingAlpha(warning, texts.Text("Warning"), kWarningTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    font.SetStyle(0);
    font.SetHeight(-11);
    if (texts.LanguageName() == "Japanese") font.SetCharset(SHIFTJIS_CHARSET);
    DrawTextKeepingAlpha(warning, texts.Text("OcWarn"), kWarningText, DT_CENTER | DT_WORDBREAK);
}

void OsdLayout::Show(OsdImage index) {
    TOsdForm& form = *g_OsdForm;
    TBitmap& image = form.Background.Picture.Bitmap;
    try {
        LoadImage(index, image);
    } catch (...) {
        // Nothing half-loaded stays in the bitmap; ShowOnTop is skipped, so the display stays
        // hidden.
        image.SetSize(0, 0);
        throw;
    }
    m_alpha = 255;
    m_maker->SetAlpha(255);
    // Example: a 1920×1080 screen and a 326×300 window give (797, 390).
    MoveTo(form, (GetSystemMetrics(SM_CXSCREEN) - form.ClientWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - form.ClientHeight) / 2);
    // Set only once the image has loaded.
    m_shown = index;
    m_maker->Apply(&form, image);
    ShowOnTop(form);
}

void OsdLayout::SetAlpha(std::uint8_t alpha) {
    m_alpha = alpha;
    m_maker->SetUseConstantAlpha(true);
    m_maker->SetAlpha(alpha);
    // Every step pushes the whole bitmap again with the new constant opacity.
    m_maker->Apply(g_OsdForm, g_OsdForm->Background.Picture.Bitmap);
}

void OsdLayout::Hide() {
    g_OsdForm->Hide();
    // Frees the decoded image; the next Show decodes it again.
    g_OsdForm->Background.Picture.Bitmap.SetSize(0, 0);
}
