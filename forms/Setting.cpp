#include "forms/Setting.h"

#include "component/ExeFolder.h"
#include "forms/SettingLayout.h"
#include "forms/Settingshadow.h"

TSettingForm* g_SettingForm = nullptr;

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
    LoadDesignedSkin();

    Background.Picture.Bitmap.Assign(BkSave.Picture.Bitmap);
    layeredMaker.SetAlphaEnabled(true);
    layeredMaker.SetAlpha(0);
    layeredMaker.Attach(&Background);
    flicker.Attach(this);
    SettingLayout::Instance().Build();
    SettingLayout::Instance().SetLogo(0);
}

TSettingForm::~TSettingForm() {
    flicker.Detach();
    g_SettingForm = nullptr;
}

// What the dialog's designer set: the skins and the fixed properties of the controls.
void TSettingForm::LoadDesignedSkin() {
    const std::string folder = GetResourceFolder();
    Background.SetAutoSize(true);
    BkSave.Picture.Bitmap.LoadFromFile(folder + "setting_bg.bmp");
    BkSave.SetVisible(false);
    for (auto [strip, file] : {std::pair{&ComboBoxTop, "combo_top.bmp"}, std::pair{&ComboBoxBody, "combo_body.bmp"},
                               std::pair{&ComboBoxBottom, "combo_bottom.bmp"}}) {
        strip->Picture.Bitmap.LoadFromFile(folder + file);
        strip->SetVisible(false);
    }

    CloseButton.SetBounds(262, 8, 44, 20);
    // The bitmaps' own bottom-left pixel is the key they were drawn with.
    CloseButton.LoadBitmap(folder, "close_n.bmp", "close_d.bmp", "close_o.bmp", "");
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
    params.exStyle |= WS_EX_TOPMOST;
}

bool TSettingForm::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_MOVE && g_SettingShadowForm != nullptr) g_SettingShadowForm->FollowOwner(Handle());
    return TForm::Dispatch(msg, wParam, lParam, result);
}
