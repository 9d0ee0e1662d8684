#pragma once
// The skinned push button: four state bitmaps (raised, sunken, focused, disabled), each missing
// one standing in as the raised one; a click sets its form's modal result. A double click is
// two clicks.
#include "component/Form.h"
#include "controls/VdControl.h"

class VdButton : public VdCustomControl {
public:
    explicit VdButton(TWinControl* parent, const char* className = "VdButton");

    VdFourStateAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const VdFourStateAppearance& value) { FAppearance.Assign(value); }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    // Empty names keep their bitmaps.
    bool LoadBitmap(const std::string& folder, const std::string& raised, const std::string& sunken,
                    const std::string& focused, const std::string& disabled);

    void ShowSunken() override { ShowBitmap(lookSunken); }
    void ShowFocused() override { ShowBitmap(lookFocused); }
    void ShowDisabled() override { ShowBitmap(lookDisabled); }
    void Click() override;

private:
    VdFourStateAppearance FAppearance;
    TModalResult FModalResult = mrNone;
};
