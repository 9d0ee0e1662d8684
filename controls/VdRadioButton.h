#pragma once
// The skinned radio button: eight state bitmaps, four looks each for unchecked and checked.
// Radio buttons form groups by parent and exact class: checking one unchecks every other radio
// button of exactly its class on the same parent, so radio buttons of a derived class neither
// uncheck plain ones nor are unchecked by them.
#include "controls/VdValueControl.h"

class VdRadioBtnAppearance : public VdCtrlAppearance {
public:
    explicit VdRadioBtnAppearance(VdCustomControl* owner);

    VdFourStateAppearance& Uncheck() { return FUncheck; }
    VdFourStateAppearance& Check() { return FCheck; }
    void SetUncheck(const VdFourStateAppearance& value) { FUncheck.Assign(value); }
    void SetCheck(const VdFourStateAppearance& value) { FCheck.Assign(value); }
    void Assign(const VdRadioBtnAppearance& source);

private:
    VdFourStateAppearance FUncheck;
    VdFourStateAppearance FCheck;
};

class VdRadioButton : public VdValueControl {
public:
    explicit VdRadioButton(TWinControl* parent, const char* className = "VdRadioButton");

    bool GetChecked() const override { return FChecked; }
    void SetChecked(bool checked) override;
    VdRadioBtnAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const VdRadioBtnAppearance& value) { FAppearance.Assign(value); }
    bool LoadChecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                     const std::string& focused, const std::string& disabled);
    bool LoadUnchecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                       const std::string& focused, const std::string& disabled);

    void Click() override;
    void DblClick() override;
    virtual bool IsExclusiveType(const TControl& control) const;

protected:
    int ValueGroup() const override { return FChecked ? 1 : 0; }

private:
    void ExcludeOther();

    bool FChecked = false;
    VdRadioBtnAppearance FAppearance;
};
