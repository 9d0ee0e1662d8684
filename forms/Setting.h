#pragma once
// The settings dialog's form: a colour-keyed layered window drawn from one skin bitmap, created
// hidden and fully transparent at start-up, with every control placed and skinned by
// SettingLayout. Opening, closing and the controls' behaviour belong to its controller.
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

    // Throws EFOpenError or EComponentError when a skin file cannot be read.
    TSettingForm();
    ~TSettingForm() override;

    // Declared before what lies on them; placed by SettingLayout::Build.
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

private:
    void LoadDesignedSkin();
    void SetTitleFont(TLabel& title, int left, int tag);

    kiln::TLayeredFormMaker layeredMaker;
    kiln::FlickerEliminator flicker;
};

extern TSettingForm* g_SettingForm;
