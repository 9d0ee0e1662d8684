/*
 * Builds the check box from twelve state bitmaps, in three blocks of four. The current value picks
 * the block, and a click steps the value before the base click runs.
 */
#include "controls/VdCheckBox.h"

namespace {
// Unchecked, checked and grayed each get one block of four looks.
constexpr int kCheckBoxStates = 3 * kLooksPerGroup;
}

VdChkBoxAppearance::VdChkBoxAppearance(VdCustomControl* control)
    : FUncheck(control, 0), FCheck(control, kLooksPerGroup), FGray(control, 2 * kLooksPerGroup) {}

void VdChkBoxAppearance::Assign(const VdChkBoxAppearance& source) {
    FCheck.Assign(source.FCheck);
    FUncheck.Assign(source.FUncheck);
    FGray.Assign(source.FGray);
}

VdCheckBox::VdCheckBox(TWinControl* parent)
    : VdValueControl(parent, "VdCheckBox", kCheckBoxStates), FAppearance(this) {
    // Without double clicks, a quick second press arrives as a click and steps the value again.
    ControlStyle &= ~csDoubleClicks;
}

void VdCheckBox::SetChecked(bool checked) {
    // False always gives unchecked, so a grayed box can be cleared to unchecked with it.
    SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void VdCheckBox::SetState(TCheckBoxState state) {
    FState = state;
    ShowValue();
}

bool VdCheckBox::LoadChecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                             const std::string& focused, const std::string& disabled) {
    return FAppearance.Check().LoadFiles(folder, raised, sunken, focused, disabled);
}

bool VdCheckBox::LoadUnchecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                               const std::string& focused, const std::string& disabled) {
    return FAppearance.Uncheck().LoadFiles(folder, raised, sunken, focused, disabled);
}

bool VdCheckBox::LoadGrayed(const std::string& folder, const std::string& raised, const std::string& sunken,
                            const std::string& focused, const std::string& disabled) {
    return FAppearance.Gray().LoadFiles(folder, raised, sunken, focused, disabled);
}

void VdCheckBox::Click() {
    switch (FState) {
    case TCheckBoxState::cbUnchecked:
        // The value is changed before the base click, so click handlers see the new state.
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
    VdValueControl::Click();
}
