/*
 * Builds a skinned button from four state bitmaps starting at index 0, with press tracking on.
 */
#include "controls/VdButton.h"

VdButton::VdButton(TWinControl* parent, const char* className)
    : VdCustomControl(parent, className, kLooksPerGroup, false), FAppearance(this, 0) {
    ControlStyle &= ~csDoubleClicks;
}

bool VdButton::LoadBitmap(const std::string& folder, const std::string& raised, const std::string& sunken,
                          const std::string& focused, const std::string& disabled) {
    return FAppearance.LoadFiles(folder, raised, sunken, focused, disabled);
}

void VdButton::Click() {
    // The form's modal result is set before the base click runs.
    if (TForm* form = GetParentForm(*this)) form->ModalResult = FModalResult;
    VdCustomControl::Click();
}
