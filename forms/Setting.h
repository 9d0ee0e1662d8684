#pragma once
// The settings dialog's form: a colour-keyed layered window drawn from one skin bitmap. Its window
// is created hidden at start-up with the other forms; what it holds (skins, the controls' windows,
// placed and skinned by SettingLayout, captions, the profile box, its shadow's image) is made at
// its first opening, since most users open it once or never and a tray program starts with every
// logon. Opening, closing and the controls' behaviour belong to its controller.
#include "component/Form.h"
#include "component/Image.h"
#include "component/Label.h"
#include "controls/AdvComboBox.h"
#include "controls/VdButton.h"
#include "controls/VdButtonTx.h"
#include "controls/VdCheckBox.h"
#include "controls/VdLabel.h"
#include "controls/VdRadioButton.h"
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
    bool ContentsMade() const { return contentsMade_; }
    // The whole skin the expand and the collapse draw from (BkSave), held only while one runs:
    // open, the dialog's own bitmap is the whole skin and the copy is taken from it; closed, it is
    // rolled up and the skin is read from its file. Throws EComponentError when it cannot be read.
    void HoldSkin();
    void DropSkin();

    // Declared before what lies on them; placed by SettingLayout::Build. Their windows and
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

    // Made by SettingLayout::Build; they go before the controls above.
    std::unique_ptr<AdvComboBox> ProfileBox;
    std::array<std::unique_ptr<VdLabel>, 3> Captions;

    kiln::TLayeredFormMaker& LayeredMaker() { return layeredMaker; }

protected:
    void CreateParams(WindowArgs& params) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool ChildHandlesWithForm() const override { return contentsMade_; }

private:
    void SetDesignedProperties();
    void LoadDesignedSkin();
    void SetTitleFont(TLabel& title, int left, int tag);

    bool contentsMade_ = false;

    kiln::TLayeredFormMaker layeredMaker;
    kiln::FlickerEliminator flicker;
};

extern TSettingForm* g_SettingForm;
