/*
 * Implements the skinned radio button. The unchecked looks occupy the first group of state bitmaps
 * and the checked looks the next, matching the offsets given to the two appearances. Checking a
 * button first unchecks its exclusive siblings, then stores the value and redraws in the current
 * look. Clicks and double clicks check the button before the base handler runs.
 */
#include "controls/VdRadioButton.h"

#include <typeinfo>

namespace {
constexpr int kRadioButtonStates = 2 * kLooksPerGroup;
}

VdRadioBtnAppearance::VdRadioBtnAppearance(VdCustomControl* owner)
    : VdCtrlAppearance(owner), FUncheck(owner, 0), FCheck(owner, kLooksPerGroup) {}

void VdRadioBtnAppearance::Assign(const VdRadioBtnAppearance& source) {
    FCheck.Assign(source.FCheck);
    FUncheck.Assign(source.FUncheck);
}

VdRadioButton::VdRadioButton(TWinControl* parent, const char* className)
    : VdValueControl(parent, className, kRadioButtonStates), FAppearance(this) {
    ControlStyle |= csDoubleClicks;
}

void VdRadioButton::SetChecked(bool checked) {
    if (checked) ExcludeOther();
    FChecked = checked;
    ShowValue();
}

bool VdRadioButton::LoadChecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                                const std::string& focused, const std::string& disabled) {
    return FAppearance.Check().LoadFiles(folder, raised, sunken, focused, disabled);
}

bool VdRadioButton::LoadUnchecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                                  const std::string& focused, const std::string& disabled) {
    return FAppearance.Uncheck().LoadFiles(folder, raised, sunken, focused, disabled);
}

void VdRadioButton::Click() {
    SetChecked(true);
    VdValueControl::Click();
}

void VdRadioButton::DblClick() {
    SetChecked(true);
    VdValueControl::DblClick();
}

// Exactly this control's class: radio buttons of a derived class form groups of their own.
bool VdRadioButton::IsExclusiveType(const TControl& control) const { return typeid(control) == typeid(*this); }

void VdRadioButton::ExcludeOther() {
    // With no parent there are no siblings to uncheck.
    if (Parent() == nullptr) return;
    for (TCustomControl* sibling : Parent()->WinControls()) {
        if (sibling == this || !IsExclusiveType(*sibling)) continue;
        // IsExclusiveType decides which siblings are unchecked; the cast assumes that each match
        // is a VdControl.
        static_cast<VdControl*>(sibling)->SetChecked(false);
    }
}
