#pragma once
// The base of the skinned controls. VdControl turns mouse, keyboard, focus and enabled-state
// events into four looks (raised, sunken, focused, disabled) and knows nothing about bitmaps.
// VdCustomControl shows one state bitmap per look through its display, falls back to another
// bitmap when one is missing, takes the size of its raised bitmap and, when transparent, the
// shape of that bitmap's pixels that do not have the transparent colour. Appearances are views
// onto groups of four of the control's own state bitmaps; colour sets hold text colours per look.
#include "component/CustomControl.h"
#include "kiln/Component/Source/TBmpLEDCtrl.h"
#include "kiln/Graphics/Source/WinRegion.h"

#include <functional>
#include <string>

// Look indexes; a control with a value keeps one group of four per value.
enum VdLook : int { lookRaised = 0, lookSunken = 1, lookFocused = 2, lookDisabled = 3 };
constexpr int kLooksPerGroup = 4;

class VdControl : public TCustomControl {
public:
    VdControl(TWinControl* parent, const char* className, bool clicksDisabled);

    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    virtual void ShowRaised() {}
    virtual void ShowDisabled() { ShowRaised(); }
    virtual void ShowFocused() { ShowRaised(); }
    virtual void ShowSunken() { ShowRaised(); }
    virtual bool HitTest(int x, int y);
    virtual void WMMouseLeave();

    bool ShowMouseOver() const { return FShowMouseOver; }
    void SetShowMouseOver(bool value);
    // Without press tracking and the sunken look; clicks still come.
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool value);
    void SetEnabled(bool enabled) override;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool Pressed() const { return keyPressed || mousePressed; }
    bool HoverLook() const { return FShowMouseOver && mouseInside; }
    void Press();
    void ShowReleased();
    void CancelPress();
    void CancelHover();
    void MouseEntered(bool leftButtonDown);
    void MouseLeft();

    bool FShowMouseOver = true;
    bool mouseInside = false;
    bool keyPressed = false;
    bool mousePressed = false;
    bool FClicksDisabled;
};

class VdCustomControl : public VdControl {
public:
    // `stateCount` empty state bitmaps: 4 for a button, 12 for a check box, 8 for a radio button.
    VdCustomControl(TWinControl* parent, const char* className, int stateCount, bool clicksDisabled);

    void ShowRaised() override { ShowBitmap(lookRaised); }
    bool HitTest(int x, int y) override;
    // Shows a state bitmap; a missing one falls back through Substitute, finally to bitmap 0.
    virtual void ShowBitmap(int index);
    virtual int Substitute(int) { return 0; }
    virtual void SetTransparent(bool transparent);
    virtual void SetTransparentColor(TColor colour);
    bool GetTransparent() const { return led.GetTransparent(); }
    TColor GetTransparentColor() const { return led.GetTransparentColor(); }

    int StateCount() const { return led.StateCount(); }
    TBitmap& StateBitmap(int index) { return led.Bitmap(index); }
    // The index last asked for, before any fallback.
    int CurrentIndex() const { return curIndex; }
    // Copies the bitmap in (null empties the state); bitmap 0 also brings its transparent colour.
    void SetStateBitmap(TBitmap* bitmap, int index);
    bool IsBitmapEmpty(int index) { return StateBitmap(index).Empty(); }
    TCanvas& ImageCanvas() { return led.Canvas(); }
    void RedrawImage() { led.Redraw(); }
    void Repaint() override;

protected:
    bool CanResize(int& newWidth, int& newHeight) override;
    void Resize() override;
    // Space clicks every skinned control.
    void KeyPress(char& key) override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void BitmapChanged(TBitmap* sender);
    int IndexOfBitmap(const TBitmap* bitmap);

private:
    void UpdateRegion();

    kiln::TBmpLEDCtrl led;
    int curIndex = 0;
    kiln::WinRegion region;
    std::function<void(TBitmap*)> chainedChange;
};

class VdCtrlAppearance {
public:
    explicit VdCtrlAppearance(VdCustomControl* owner) : control(owner) {}
    virtual ~VdCtrlAppearance() = default;
    VdCtrlAppearance(const VdCtrlAppearance&) = delete;
    VdCtrlAppearance& operator=(const VdCtrlAppearance&) = delete;

    TBitmap& GetBitmap(int index) const { return control->StateBitmap(index); }
    void SetBitmap(TBitmap* bitmap, int index) { control->SetStateBitmap(bitmap, index); }
    // Windows bitmap files from the folder into `count` (at most 4) states from `firstIndex`;
    // an empty name keeps its state. Nothing changes unless every file was read (throws
    // EComponentError otherwise).
    bool LoadBitmaps(const std::string& folder, const std::string* names, int count, int firstIndex);

protected:
    VdCustomControl* control;
};

class VdFourStateAppearance : public VdCtrlAppearance {
public:
    VdFourStateAppearance(VdCustomControl* owner, int base) : VdCtrlAppearance(owner), baseIndex(base) {}

    // The control's own bitmaps: load into them or assign to them in place.
    TBitmap& RaisedBmp() const { return GetBitmap(baseIndex + lookRaised); }
    TBitmap& SunkenBmp() const { return GetBitmap(baseIndex + lookSunken); }
    TBitmap& FocusedBmp() const { return GetBitmap(baseIndex + lookFocused); }
    TBitmap& DisabledBmp() const { return GetBitmap(baseIndex + lookDisabled); }
    void SetRaisedBmp(TBitmap* bitmap) { SetBitmap(bitmap, baseIndex + lookRaised); }
    void SetSunkenBmp(TBitmap* bitmap) { SetBitmap(bitmap, baseIndex + lookSunken); }
    void SetFocusedBmp(TBitmap* bitmap) { SetBitmap(bitmap, baseIndex + lookFocused); }
    void SetDisabledBmp(TBitmap* bitmap) { SetBitmap(bitmap, baseIndex + lookDisabled); }

    bool LoadFiles(const std::string& folder, const std::string& raised, const std::string& sunken,
                   const std::string& focused, const std::string& disabled);
    void AssignTo(VdFourStateAppearance& destination) const;
    void Assign(const VdFourStateAppearance& source) { source.AssignTo(*this); }

private:
    const int baseIndex;
};

// A colour not set: the control decides what it shows.
constexpr TColor kColorNotSet = static_cast<TColor>(-1);

class VdCtrlFontColor {
public:
    VdCtrlFontColor() = default;
    virtual ~VdCtrlFontColor() { OnChange = nullptr; }
    VdCtrlFontColor(const VdCtrlFontColor&) = delete;
    VdCtrlFontColor& operator=(const VdCtrlFontColor&) = delete;

    std::function<void(VdCtrlFontColor* sender)> OnChange;
    void Changed() {
        if (OnChange) OnChange(this);
    }

protected:
    void SetColor(TColor& field, TColor value) {
        if (field == value) return;
        field = value;
        Changed();
    }
};

class VdThreeStateFontColor : public VdCtrlFontColor {
public:
    TColor Sunken() const { return FSunken; }
    TColor Focused() const { return FFocused; }
    TColor Disabled() const { return FDisabled; }
    void SetSunken(TColor colour) { SetColor(FSunken, colour); }
    void SetFocused(TColor colour) { SetColor(FFocused, colour); }
    void SetDisabled(TColor colour) { SetColor(FDisabled, colour); }
    // One change notice on the destination.
    void AssignTo(VdThreeStateFontColor& destination) const;
    void Assign(const VdThreeStateFontColor& source) { source.AssignTo(*this); }

private:
    TColor FSunken = kColorNotSet;
    TColor FFocused = kColorNotSet;
    TColor FDisabled = kColorNotSet;
};
