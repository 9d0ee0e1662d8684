/*
 * Builds the settings dialog's controls on g_SettingForm in three pieces, then shows or hides them
 * and switches the role logo. Positions are fixed pixels on the skin, and each control's position
 * is also passed to the loader of its images. Texts come from VdMultiLang by key; French moves and
 * shrinks the captions, Japanese switches charsets. m_logoIndex records the logo last asked for,
 * updated when a cross-fade starts rather than when it ends.
 */
#include "forms/SettingLayout.h"

#include "component/ExeFolder.h"
#include "forms/Setting.h"
#include "forms/SettingAnimation.h"
#include "forms/Skin.h"
#include "forms/VdMultiLang.h"

namespace {

// The Windows Shift-JIS charset value.
constexpr BYTE kShiftJisCharset = 128;
constexpr TColor kCaptionColour = 0xDBDBDB;

struct CaptionPlace {
    const char* key;
    int left;
    int frenchLeft;
    int top;
};
// One entry per Captions slot, in the same order; BuildCaptions indexes this by the form's array
// size, three.
constexpr CaptionPlace kCaptions[] = {
    {"PowerButtonAction", 143, 123, 51}, {"DisplaySetting", 27, 27, 164}, {"VantorProfile", 27, 27, 228}};

void PlaceRadio(VdRadioButton& radio, int left, int top) {
    radio.SetBounds(left, top, 0, 0);
    LoadAppearance(radio.Appearance().Uncheck(), left, top, "radio_n.png", "", "", "");
    LoadAppearance(radio.Appearance().Check(), left, top, "radio_o.png", "", "", "");
}

void PlaceCheckBox(VdCheckBox& box, int left, int top) {
    box.SetBounds(left, top, 0, 0);
    LoadAppearance(box.Appearance().Uncheck(), left, top, "chack_n.png", "", "", "chack_un1.png");
    LoadAppearance(box.Appearance().Check(), left, top, "chack_o.png", "", "", "chack_un2.png");
}

void PlaceTextButton(VdButtonTx& button, int left, int top) {
    // Moves the button but keeps its current size.
    button.SetBounds(left, top, button.Width(), button.Height());
    LoadAppearance(button.Appearance(), left, top, "button_n.png", "button_d.png", "button_o.png", "button_un.png");
}

std::string Text(const char* key) { return kiln::VdMultiLang::Instance().Text(key); }

}  // namespace

SettingLayout& SettingLayout::Instance() {
    static auto* layout = new SettingLayout();  // lives as long as the process
    return *layout;
}

void SettingLayout::BuildPiece(int piece) {
    TSettingForm& form = *g_SettingForm;
    const std::string language = kiln::VdMultiLang::Instance().LanguageName();
    // Any index past 1 builds the profile box; that piece must follow piece 1, since
    // UseJapaneseFonts dereferences each caption, and it needs WholeSkin for the combo box's skin.
    switch (piece) {
    case 0:
        form.PowerLogo.Picture.Bitmap.SetPixelFormat(TPixelFormat::pf32bit);
        PlaceAndSkinControls();
        return;
    case 1:
        BuildCaptions(language == "French");
        return;
    default:
        form.ProfileBox = std::make_unique<AdvComboBox>(
            &form, 75, 260,
            ComboSkin{form.WholeSkin(), form.ComboBoxTop.Picture.Bitmap, form.ComboBoxBody.Picture.Bitmap,
                      form.ComboBoxBottom.Picture.Bitmap});
        SetTexts();
        if (language == "Japanese") UseJapaneseFonts();
    }
}

void SettingLayout::PlaceAndSkinControls() {
    TSettingForm& form = *g_SettingForm;
    PlaceRadio(form.RadioPower, 150, 84);
    PlaceRadio(form.RadioTurbo, 150, 113);
    // Each title sits one pixel above its radio: rows 83 and 112.
    form.PowerTitle.SetTop(form.RadioPower.Top() - 1);
    form.TurboTitle.SetTop(form.RadioTurbo.Top() - 1);
    PlaceCheckBox(form.CheckOsd, 53, 192);
    PlaceCheckBox(form.CheckStatus, 178, 192);
    // Cancel first, as the dialog always did; Apply sits on the left.
    PlaceTextButton(form.CancelButton, 218, 306);
    PlaceTextButton(form.ApplyButton, 128, 306);
}

void SettingLayout::BuildCaptions(bool french) {
    TSettingForm& form = *g_SettingForm;
    for (size_t i = 0; i < form.Captions.size(); ++i) {
        auto caption = std::make_unique<VdLabel>(&form);
        caption->Font.SetColor(kCaptionColour);
        caption->Font.SetStyle(TFontStyles{fsBold});
        caption->Font.SetName("Arial");
        // Negative heights are character heights; French text gets 11 instead of 13, and its first
        // caption starts 20 pixels further left.
        caption->Font.SetHeight(french ? -11 : -13);
        caption->Transparent = true;
        caption->SetShadeAlphaValue(200);
        caption->SetShaded(true);
        // With autosize off, each caption keeps the fixed 220×25 box whatever its text.
        caption->SetAutoSize(false);
        const CaptionPlace& place = kCaptions[i];
        caption->SetBounds(french ? place.frenchLeft : place.left, place.top, 220, 25);
        caption->SetCaption(Text(place.key));
        // A rebuild replaces and frees any caption made by an earlier call.
        form.Captions[i] = std::move(caption);
    }
}

void SettingLayout::SetTexts() {
    TSettingForm& form = *g_SettingForm;
    form.CancelButton.SetText(Text("Cancel"));
    form.ApplyButton.SetText(Text("Apply"));
    form.PowerTitle.SetCaption(Text("VantorOff"));
    form.TurboTitle.SetCaption(Text("VantorOn"));
    form.OsdTitle.SetCaption(Text("ShowOsd"));
    form.StatusTitle.SetCaption(Text("ShowStatus"));
    form.CloseButton.SetHint(Text("Close"));
}

void SettingLayout::UseJapaneseFonts() {
    TSettingForm& form = *g_SettingForm;
    form.CancelButton.Font.SetCharset(kShiftJisCharset);
    form.ApplyButton.Font.SetCharset(kShiftJisCharset);
    for (TLabel* title : {&form.PowerTitle, &form.TurboTitle, &form.OsdTitle, &form.StatusTitle}) {
        title->Font.SetCharset(kShiftJisCharset);
        title->Font.SetHeight(-12);
    }
    for (auto& caption : form.Captions) caption->Font.SetCharset(kShiftJisCharset);
}

void SettingLayout::SetLogo(int index) {
    TSettingForm& form = *g_SettingForm;
    TBitmap& logo = form.PowerLogo.Picture.Bitmap;
    logo.SetPixelFormat(TPixelFormat::pf32bit);
    // Draws at once, without a cross-fade, and records the index, so a later ChangeLogo to the
    // same role does nothing.
    SkinFromPng(LogoFileName(index), logo, form.PowerLogo.Left(), form.PowerLogo.Top());
    m_logoIndex = index;
}

void SettingLayout::ChangeLogo(int index) { ChangeLogo(index, GetResourceFolder()); }

void SettingLayout::ChangeLogo(int index, const std::string& folder) {
    if (index == m_logoIndex) return;
    HWND dialog = g_SettingForm->Handle();
    // The dialog stays disabled until the thread's OnFinished, so no click starts a second
    // cross-fade over the first.
    EnableWindow(dialog, FALSE);
    // Built with the old index before m_logoIndex changes; from the next line on, CurrentLogo
    // gives the target while the fade runs.
    auto thread = std::make_unique<TLogoChangeThread>(folder, m_logoIndex, index);
    // Enabling a window is safe from any thread.
    thread->OnFinished = [dialog](int) { EnableWindow(dialog, TRUE); };
    m_logoIndex = index;
    SettingAnimations().Start(std::move(thread));
}

// What the first opening has not made yet is left out.
void SettingLayout::SetControlsVisible(bool visible) {
    TSettingForm& form = *g_SettingForm;
    // Captions and the profile box stay null until pieces 1 and 2 have run; the other controls are
    // members of the form and exist from its construction.
    for (auto& caption : form.Captions)
        if (caption) caption->SetVisible(visible);
    TControl* const controls[] = {&form.PowerLogo,   &form.RadioPower, &form.RadioTurbo,  &form.PowerTitle,
                                  &form.TurboTitle,  &form.OsdTitle,   &form.StatusTitle, &form.CheckOsd,
                                  &form.CheckStatus, &form.ApplyButton, &form.CancelButton, &form.CloseButton};
    for (TControl* control : controls) control->SetVisible(visible);
    if (form.ProfileBox) form.ProfileBox->SetVisible(visible);
}
