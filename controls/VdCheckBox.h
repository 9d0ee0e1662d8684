/*
 * Declares a check box with three values and an appearance that maps each value to a block of four
 * of the control's own state bitmaps. The value's enum number is the block number that ValueGroup
 * reports to VdValueControl.
 */
#pragma once
// The skinned check box: twelve state bitmaps, four looks each for unchecked, checked and grayed.
// A click moves to the next value (through grayed only when AllowGrayed is set).
#include "controls/VdValueControl.h"

// The order is load-bearing: ValueGroup casts these to 0, 1 and 2, and the appearance bases are
// fixed to match.
enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Three four-look views onto one control's bitmaps; it owns no bitmaps itself, which is why it
// cannot be copied.
class VdChkBoxAppearance {
public:
    explicit VdChkBoxAppearance(VdCustomControl* control);
    VdChkBoxAppearance(const VdChkBoxAppearance&) = delete;
    VdChkBoxAppearance& operator=(const VdChkBoxAppearance&) = delete;

    VdFourStateAppearance& Uncheck() { return FUncheck; }
    VdFourStateAppearance& Check() { return FCheck; }
    VdFourStateAppearance& Gray() { return FGray; }
    void SetUncheck(const VdFourStateAppearance& value) { FUncheck.Assign(value); }
    void SetCheck(const VdFourStateAppearance& value) { FCheck.Assign(value); }
    void SetGray(const VdFourStateAppearance& value) { FGray.Assign(value); }
    // Copies the bitmaps of all three groups into this control's own bitmaps.
    void Assign(const VdChkBoxAppearance& source);

private:
    VdFourStateAppearance FUncheck;
    VdFourStateAppearance FCheck;
    VdFourStateAppearance FGray;
};

class VdCheckBox : public VdValueControl {
public:
    explicit VdCheckBox(TWinControl* parent);

    // Grayed counts as not checked.
    bool GetChecked() const override { return FState == TCheckBoxState::cbChecked; }
    void SetChecked(bool checked) override;
    TCheckBoxState State() const { return FState; }
    // Stores the value (also an unchanged one) and shows it; fires nothing.
    void SetState(TCheckBoxState state);
    // Only changes how Click steps; a value that is already grayed stays until the next click or
    // set.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool allow) { FAllowGrayed = allow; }
    VdChkBoxAppearance& Appearance() { return FAppearance; }
    void SetAppearance(const VdChkBoxAppearance& value) { FAppearance.Assign(value); }
    // Like the other two loads, an empty name keeps that look's bitmap.
    bool LoadChecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                     const std::string& focused, const std::string& disabled);
    bool LoadUnchecked(const std::string& folder, const std::string& raised, const std::string& sunken,
                       const std::string& focused, const std::string& disabled);
    bool LoadGrayed(const std::string& folder, const std::string& raised, const std::string& sunken,
                    const std::string& focused, const std::string& disabled);

    void Click() override;

protected:
    // Block number for the current value: 0 unchecked, 1 checked, 2 grayed.
    int ValueGroup() const override { return static_cast<int>(FState); }

private:
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    VdChkBoxAppearance FAppearance;
    // Off by default, so clicks toggle between unchecked and checked.
    bool FAllowGrayed = false;
};
