#pragma once
// The settings dialog's form: a colour-keyed layered window drawn from one skin bitmap. Its window
// is created hidden at start-up with the other forms; what it holds (skins, the controls' windows,
// placed and skinned by SettingLayout, captions, the profile box, its shadow's image) is made at
// its first opening, since most users open it once or never and a tray program starts with every
// logon: the skin before the first animation step, the rest between the fade's steps. Opening,
// closing and the controls' behaviour belong to its controller.
#include "component/Form.h"
#include "component/Image.h"
#include "component/Label.h"
#include "controls/AdvComboBox.h"
#include "controls/VdButton.h"
#include "controls/VdButtonTx.h"
#include "controls/VdCheckBox.h"
#include "controls/VdLabel.h"
#include "controls/VdRadioButton.h"
#include "gfx/PngReader.h"
#include "kiln/widget/Source/Flicker.h"
#include "kiln/widget/Source/LayeredWindow.h"

#include <array>
#include <memory>

class TSettingForm : public TForm {
public:
    static constexpr TColor kTitleColor = 0xDADADA;
    static constexpr TColor kCaptionColor = 0xD5C4C8;

    TSettingForm();
    ~TSettingForm() override;

    // Once, before the dialog first shows; later calls do nothing. Fully transparent afterwards.
    // Throws EFOpenError or EComponentError when a skin file cannot be read.
    void MakeContents();
    // The same in parts. First what the first animation step draws: the skin, the layered window.
    void MakeSkin();
    // Then the rest, one piece a call; true while pieces are left. What a piece makes may be
    // visible; a piece that throws is made again by the next call.
    bool MakeNextPiece();
    // The controls' bitmaps, the layout's pieces, the logo, the shadow's image, the control windows.
    static constexpr size_t kPieces = 7;
    bool ContentsMade() const { return m_contentsMade; }
    // The whole skin the controls are blended over: the copy the animations draw from while it is
    // held, otherwise the dialog's own.
    TBitmap& WholeSkin();
    // The whole skin the expand and the collapse draw from (BkSave): not held while the dialog is
    // open, since its own bitmap is then the whole skin, from which the closing takes the copy;
    // kept while it is closed, rolled up, for the next opening. Throws EComponentError when it
    // has to be read and cannot be.
    void HoldSkin();
    void DropSkin();

    // Declared before what lies on them; placed by SettingLayout. Their windows and
    // bitmaps are made by MakeContents.
    TImage Background;
    VdButton CloseButton;
    VdRadioButton RadioPower;
    VdRadioButton RadioTurbo;
    VdCheckBox CheckOsd;
    VdCheckBox CheckStatus;
    VdButtonTx ApplyButton;
    VdButtonTx CancelButton;
    TImage PowerLogo;
    TLabel PowerTitle;
    TLabel TurboTitle;
    TLabel StatusTitle;
    TLabel OsdTitle;
    TImage ComboBoxTop;
    TImage ComboBoxBody;
    TImage ComboBoxBottom;
    TImage BkSave;

    // Made by SettingLayout; they go before the controls above.
    std::unique_ptr<AdvComboBox> ProfileBox;
    std::array<std::unique_ptr<VdLabel>, 3> Captions;

    kiln::TLayeredFormMaker& LayeredMaker() { return m_layeredMaker; }

protected:
    void CreateParams(WindowArgs& params) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool ChildHandlesWithParent() const override { return m_contentsMade; }

private:
    void SetDesignedProperties();
    void MakePiece(size_t piece);
    void LoadControlSkins();
    void SetTitleFont(TLabel& title, int left, int tag);

    bool m_skinMade = false;
    bool m_contentsMade = false;
    size_t m_nextPiece = 0;
    // The controls share a few PNG files: each is decoded once while the pieces are made.
    std::unique_ptr<PngLoadCache> m_sharedImages;

    kiln::TLayeredFormMaker m_layeredMaker;
    kiln::FlickerEliminator m_flicker;
};

extern TSettingForm* g_SettingForm;
