/*
 * Builds the settings dialog in steps. The constructor sets only fixed properties. MakeNextPiece
 * then makes the contents one piece per call, so the work can be spread over pauses, starting with
 * the skin that makes the dialog a layered window at opacity 0. Images loaded during the build
 * share one PngLoadCache, which is dropped when the build finishes or a piece throws. BkSave may
 * hold a second copy of the skin, managed by WholeSkin, HoldSkin and DropSkin. Dispatch keeps the
 * shadow form beside the dialog as it moves.
 */
#include "forms/Setting.h"

#include "component/ExeFolder.h"
#include "forms/SettingLayout.h"
#include "forms/Settingshadow.h"
#include "gfx/PngReader.h"

// Set by the constructor and cleared by the destructor.
TSettingForm* g_SettingForm = nullptr;

namespace {
constexpr const char* kSkinFile = "setting_bg.bmp";
}

TSettingForm::TSettingForm()
    : TForm("TSettingForm"),
      Background(this),
      CloseButton(this),
      RadioPower(this),
      RadioTurbo(this),
      CheckOsd(this),
      CheckStatus(this),
      ApplyButton(this),
      CancelButton(this),
      PowerLogo(this),
      PowerTitle(this),
      TurboTitle(this),
      StatusTitle(this),
      OsdTitle(this),
      ComboBoxTop(this),
      ComboBoxBody(this),
      ComboBoxBottom(this),
      BkSave(this) {
    g_SettingForm = this;
    Name = "SettingForm";
    Caption = "Setting";
    BorderStyle = TFormBorderStyle::bsNone;
    Scaled = false;
    SetDesignedProperties();
}

TSettingForm::~TSettingForm() {
    // m_flicker is only attached once MakeSkin has succeeded.
    if (m_skinMade) m_flicker.Detach();
    g_SettingForm = nullptr;
}

// A part that cannot be made (a file that cannot be read) is made again by the next call.
void TSettingForm::MakeContents() {
    // An exception leaves m_nextPiece at the piece that failed.
    while (MakeNextPiece()) {
    }
}

void TSettingForm::MakeSkin() {
    // If loading throws, m_skinMade stays false and the next call tries again.
    if (m_skinMade) return;
    BkSave.Picture.Bitmap.LoadFromFile(GetResourceFolder() + kSkinFile);
    Background.Picture.Bitmap.Assign(BkSave.Picture.Bitmap);
    m_layeredMaker.SetAlphaEnabled(true);
    // The dialog starts fully transparent.
    m_layeredMaker.SetAlpha(0);
    m_layeredMaker.Attach(&Background);
    m_flicker.Attach(this);
    m_skinMade = true;
}

bool TSettingForm::MakeNextPiece() {
    // Returns true while pieces remain.
    if (m_contentsMade) return false;
    MakeSkin();
    if (!m_sharedImages) m_sharedImages = std::make_unique<PngLoadCache>();
    try {
        MakePiece(m_nextPiece);
    } catch (...) {
        m_sharedImages.reset();
        throw;
    }
    // m_nextPiece advances only after a piece succeeds. Example with kBuildPieces 3: kPieces is 7,
    // and after piece 6 the count reaches 7, so the build ends.
    if (++m_nextPiece < kPieces) return true;
    m_sharedImages.reset();
    m_contentsMade = true;
    return false;
}

// Each piece is short enough for a pause of the fade-in.
static_assert(TSettingForm::kPieces == 4 + SettingLayout::kBuildPieces);

// Example with kBuildPieces 3: piece 0 loads the control skins, pieces 1 to 3 call BuildPiece(0)
// to BuildPiece(2), piece 4 sets the logo, 5 prepares the shadow and 6 creates the child handles.
void TSettingForm::MakePiece(size_t piece) {
    switch (piece) {
    case 0:
        LoadControlSkins();
        return;
    case kPieces - 3:
        SettingLayout::Instance().SetLogo(0);
        return;
    case kPieces - 2:
        // The shadow form may not exist; the piece then does nothing.
        if (g_SettingShadowForm != nullptr) g_SettingShadowForm->Prepare();
        return;
    case kPieces - 1:
        // Made in the order the controls were placed: the profile box's last, over the buttons
        // when it drops down.
        CreateChildHandles();
        return;
    default:
        SettingLayout::Instance().BuildPiece(static_cast<int>(piece) - 1);
    }
}

// Falls back to Background's bitmap when no copy is held.
TBitmap& TSettingForm::WholeSkin() {
    TBitmap& held = BkSave.Picture.Bitmap;
    return held.Empty() ? Background.Picture.Bitmap : held;
}

void TSettingForm::HoldSkin() {
    TBitmap& skin = BkSave.Picture.Bitmap;
    // Does nothing if a copy is already held.
    if (!skin.Empty()) return;
    // While the dialog shows, the copy is taken from Background; otherwise the file is read again.
    if (Visible())
        skin.Assign(Background.Picture.Bitmap);
    else
        skin.LoadFromFile(GetResourceFolder() + kSkinFile);
}

// Afterwards WholeSkin returns Background's bitmap.
void TSettingForm::DropSkin() { BkSave.Picture.Bitmap.SetSize(0, 0); }

// The bitmaps of the controls the dialog's designer gave it.
void TSettingForm::LoadControlSkins() {
    const std::string folder = GetResourceFolder();
    for (auto [strip, file] : {std::pair{&ComboBoxTop, "combo_top.bmp"}, std::pair{&ComboBoxBody, "combo_body.bmp"},
                               std::pair{&ComboBoxBottom, "combo_bottom.bmp"}})
        strip->Picture.Bitmap.LoadFromFile(folder + file);
    // The bitmaps' own bottom-left pixel is the key they were drawn with.
    CloseButton.LoadBitmap(folder, "close_n.bmp", "close_d.bmp", "close_o.bmp", "");
}

// The fixed properties the dialog's designer gave the controls.
void TSettingForm::SetDesignedProperties() {
    Background.SetAutoSize(true);
    BkSave.SetVisible(false);
    for (TImage* strip : {&ComboBoxTop, &ComboBoxBody, &ComboBoxBottom}) strip->SetVisible(false);

    CloseButton.SetBounds(262, 8, 44, 20);
    CloseButton.SetTransparent(true);
    CloseButton.Cursor = TCursor::crHandPoint;
    CloseButton.SetShowHint(true);

    RadioPower.Tag = 0;
    RadioTurbo.Tag = 1;
    for (VdButtonTx* button : {&ApplyButton, &CancelButton}) {
        button->Font.SetName("Arial");
        button->Font.SetHeight(-11);
        button->Font.SetColor(kCaptionColor);
    }
    ApplyButton.SetBounds(0, 0, 65, 25);
    ApplyButton.FontColors().SetDisabled(clGray);
    CancelButton.SetBounds(0, 0, 78, 21);
    CancelButton.SetTransparentColor(0xCBCACA);

    PowerLogo.SetAutoSize(true);
    PowerLogo.SetBounds(30, 52, 0, 0);
    // SetTitleFont also sets each title's left edge and tag; the status and OSD titles then get a
    // top of 191.
    SetTitleFont(PowerTitle, 167, 0);
    SetTitleFont(TurboTitle, 167, 1);
    SetTitleFont(StatusTitle, 199, 1);
    StatusTitle.SetTop(191);
    SetTitleFont(OsdTitle, 74, 0);
    OsdTitle.SetTop(191);
}

void TSettingForm::SetTitleFont(TLabel& title, int left, int tag) {
    title.Tag = tag;
    title.SetLeft(left);
    title.Font.SetName("Arial");
    title.Font.SetColor(kTitleColor);
    title.Font.SetHeight(-11);
    title.Transparent = true;
}

void TSettingForm::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    // Unlike the OSD, the dialog can take the focus.
    params.exStyle |= WS_EX_TOPMOST;
}

bool TSettingForm::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The shadow follows before the base class handles the move as usual.
    if (msg == WM_MOVE && g_SettingShadowForm != nullptr) g_SettingShadowForm->FollowOwner(Handle());
    return TForm::Dispatch(msg, wParam, lParam, result);
}
