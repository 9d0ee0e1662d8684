/*
 * Gives the shadow windows a shared base and builds the settings dialog's shadow, which
 * g_SettingShadowForm points to while it lives. The base makes a borderless popup owned by the
 * window OwnerWindow returns, and can move to its owner's corner. The settings shadow first
 * becomes a click-through layered window (PrepareWindow), then gets its image (Prepare);
 * SetOpacity changes its constant alpha.
 */
#include "forms/Settingshadow.h"

#include "component/Application.h"
#include "component/ExeFolder.h"
#include "forms/Setting.h"
#include "kiln/widget/layout/source/PixelBlend.h"
#include "gfx/PngReader.h"

TSettingShadowForm* g_SettingShadowForm = nullptr;

TShadowFormBase::TShadowFormBase(const char* className) : TForm(className), Background(this) {
    BorderStyle = TFormBorderStyle::bsNone;
    Scaled = false;
    Background.SetAutoSize(true);
    // Each time the shadow shows, the application's own window is hidden.
    OnShow = [] { ShowWindow(Application().Handle(), SW_HIDE); };
}

void TShadowFormBase::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    // The style is replaced by a bare popup; the owner is read when the window is created, so a
    // null owner gives an unowned popup.
    params.style = WS_POPUP;
    params.parent = OwnerWindow();
}

void TShadowFormBase::FollowOwner(HWND owner) {
    RECT rect;
    GetWindowRect(owner, &rect);
    Left = rect.left;
    Top = rect.top;
    // Only the position changes: the size, the window order and the activation stay as they are.
    SetWindowPos(Handle(), nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TSettingShadowForm::TSettingShadowForm() : TShadowFormBase("TSettingShadowForm") {
    g_SettingShadowForm = this;
    Name = "SettingShadowForm";
}

TSettingShadowForm::~TSettingShadowForm() { g_SettingShadowForm = nullptr; }

HWND TSettingShadowForm::OwnerWindow() const { return g_SettingForm != nullptr ? g_SettingForm->Handle() : nullptr; }

void TSettingShadowForm::PrepareWindow() {
    m_windowMaker.SetClickThrough(true);
    m_windowMaker.SetUseConstantAlpha(true);
    kiln::UpdateLayeredStyle(Handle(), true, true);
    // This dereferences g_SettingForm, so the settings dialog must exist.
    FollowOwner(g_SettingForm->Handle());
}

void TSettingShadowForm::Prepare() {
    // Sets the flags and the layered style again, so they are in place before Apply pushes the
    // image.
    PrepareWindow();
    TBitmap& bitmap = Background.Picture.Bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    LoadPng(GetResourceFolder() + "bg_shadow01.png", bitmap);
    kiln::BlackenOpaquePixels(bitmap.Pixels());
    // Black where it shows and colour 0 where the PNG is fully transparent: already premultiplied.
    m_windowMaker.SetSourcePremultiplied(true);
    bitmap.Changed();
    m_windowMaker.Apply(this, bitmap);
}

// Before its image is made (the first opening's first fade steps) only the value is kept, for the
// image's first push.
void TSettingShadowForm::SetOpacity(std::uint8_t value) {
    m_windowMaker.SetAlpha(value);
    if (!Background.Picture.Bitmap.Empty()) m_windowMaker.Apply(this, Background.Picture.Bitmap);
}
