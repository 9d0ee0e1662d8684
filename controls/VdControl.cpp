/*
 * Keeps mouse-inside, mouse-pressed and key-pressed flags and maps them, with focus and enabled
 * state, onto the four looks. VdCustomControl shows each look as a state bitmap with fallback,
 * sizes the control to its raised bitmap, and keeps a region that serves both the hit test and,
 * when transparent, the window shape. The appearances load files or copy bitmaps into a control's
 * own states.
 */
#include "controls/VdControl.h"

#include "kiln/KilnAssert.h"

#include <memory>

VdControl::VdControl(TWinControl* parent, const char* className, bool clicksDisabled)
    : TCustomControl(parent, className), FClicksDisabled(clicksDisabled) {}

// The whole client rectangle; VdCustomControl narrows this to its region.
bool VdControl::HitTest(int x, int y) { return x >= 0 && x < Width() && y >= 0 && y < Height(); }

void VdControl::SetShowMouseOver(bool value) {
    if (value == FShowMouseOver) return;
    // Cancelled while hover looks are still on, so CancelHover can still restore the raised look.
    if (!value) CancelHover();
    FShowMouseOver = value;
}

void VdControl::SetClicksDisabled(bool value) {
    if (value == FClicksDisabled) return;
    if (!value) CancelPress();
    FClicksDisabled = value;
}

void VdControl::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (enabled) {
        ShowRaised();
    } else {
        // The press and hover are dropped first, so their released or raised looks cannot replace
        // the disabled one.
        CancelPress();
        CancelHover();
        ShowDisabled();
    }
    TCustomControl::SetEnabled(enabled);
}

void VdControl::Press() {
    // Focus comes first: DoEnter may show the focused look, and the sunken look then replaces it.
    if (!Focused() && TabStop()) SetFocus();
    ShowSunken();
}

void VdControl::ShowReleased() {
    // Hovering with mouse-over looks on, or having focus, both end in the focused look.
    if (HoverLook() || Focused()) {
        ShowFocused();
    } else {
        ShowRaised();
    }
}

void VdControl::CancelPress() {
    if (!Pressed()) return;
    ShowReleased();
    mousePressed = false;
    keyPressed = false;
}

void VdControl::CancelHover() {
    if (!mouseInside) return;
    mouseInside = false;
    // A held mouse button or focus keeps its own look.
    if (!mousePressed && !Focused() && FShowMouseOver) ShowRaised();
}

void VdControl::MouseEntered(bool leftButtonDown) {
    if (leftButtonDown) {
        // Coming back in with the left button still down presses again, which resumes a press that
        // was dragged out.
        Press();
        mousePressed = true;
    } else if (FShowMouseOver && !Focused()) {
        ShowFocused();
    }
    mouseInside = true;
    if (OnMouseEnter) OnMouseEnter(this);
}

// Dragging out of a pressed control ends the press; that exit is not a leave.
void VdControl::MouseLeft() {
    mouseInside = false;
    if (mousePressed) {
        mousePressed = false;
        if (!keyPressed) ShowReleased();
        return;
    }
    if (!Focused() && FShowMouseOver) ShowRaised();
    if (OnMouseLeave) OnMouseLeave(this);
}

void VdControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft && HitTest(x, y) && !FClicksDisabled) {
        mousePressed = true;
        // A key already holding the press has the sunken look on already.
        if (!keyPressed) Press();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void VdControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // No hit test here: releasing anywhere ends the mouse press.
    if (button == TMouseButton::mbLeft && !FClicksDisabled) {
        if (mousePressed && !keyPressed) ShowReleased();
        mousePressed = false;
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void VdControl::MouseMove(TShiftState shift, int x, int y) {
    // Tracking is skipped only when neither hover looks nor press tracking need it.
    if (FShowMouseOver || !FClicksDisabled) {
        // Asked for on every move, so WM_MOUSELEAVE arrives once the pointer leaves the window.
        TrackMouseLeave();
        const bool inside = HitTest(x, y);
        if (inside && !mouseInside) {
            MouseEntered((shift & ssLeft) != 0);
        } else if (!inside && mouseInside) {
            MouseLeft();
        }
    }
    TCustomControl::MouseMove(shift, x, y);
}

void VdControl::WMMouseLeave() {
    if (mouseInside) MouseLeft();
}

// Disabling a focused control takes the focus away after the disabled look is shown; that loss
// of focus leaves the look alone.
void VdControl::DoEnter() {
    if (Enabled() && !Pressed() && !HoverLook()) ShowFocused();
    TCustomControl::DoEnter();
}

void VdControl::DoExit() {
    if (Enabled() && Pressed()) {
        // A key press ends with the focus; a mouse press lasts until the button is released.
        if (!mousePressed) {
            ShowReleased();
            keyPressed = false;
        }
    } else if (Enabled() && !HoverLook()) {
        ShowRaised();
    }
    TCustomControl::DoExit();
}

namespace {
bool IsPressKey(WORD key) { return key == VK_SPACE || key == VK_RETURN; }
}  // namespace

void VdControl::KeyDown(WORD& key, TShiftState shift) {
    if (!FClicksDisabled && IsPressKey(key)) {
        keyPressed = true;
        // A mouse press already holding the control keeps its sunken look.
        if (!mousePressed) Press();
    }
    TCustomControl::KeyDown(key, shift);
}

void VdControl::KeyUp(WORD& key, TShiftState shift) {
    // While the mouse holds the press, a key release changes nothing.
    if (!FClicksDisabled && IsPressKey(key) && !mousePressed) {
        if (keyPressed) ShowReleased();
        keyPressed = false;
    }
    TCustomControl::KeyUp(key, shift);
}

bool VdControl::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // WM_MOUSELEAVE is taken here and all other messages go to the base.
    if (msg != WM_MOUSELEAVE) return TCustomControl::Dispatch(msg, wParam, lParam, result);
    WMMouseLeave();
    result = 0;
    return true;
}

VdCustomControl::VdCustomControl(TWinControl* parent, const char* className, int stateCount, bool clicksDisabled)
    : VdControl(parent, className, clicksDisabled), led(this, stateCount) {
    // Bitmap 0 starts empty. Its change handler, read before the loop replaces it, is kept in
    // chainedChange so that BitmapChanged can forward to it.
    SetStateBitmap(nullptr, 0);
    chainedChange = StateBitmap(0).OnChange;
    for (int i = 0; i < StateCount(); ++i)
        StateBitmap(i).OnChange = [this](TBitmap* sender) { BitmapChanged(sender); };
}

// Uses the region from UpdateRegion: the whole control, the opaque pixels, or nothing when
// transparent without a raised bitmap.
bool VdCustomControl::HitTest(int x, int y) { return PtInRegion(region.Handle(), x, y) == TRUE; }

void VdCustomControl::ShowBitmap(int index) {
    curIndex = index;
    while (index != 0 && IsBitmapEmpty(index)) index = Substitute(index);
    led.SetState(index);
}

void VdCustomControl::SetTransparent(bool transparent) {
    // An unchanged setting does not rebuild the region.
    if (transparent == GetTransparent()) return;
    led.SetTransparent(transparent);
    UpdateRegion();
}

void VdCustomControl::SetTransparentColor(TColor colour) {
    led.SetTransparentColor(colour);
    UpdateRegion();
}

void VdCustomControl::SetStateBitmap(TBitmap* bitmap, int index) {
    if (index == 0 && bitmap != nullptr) SetTransparentColor(bitmap->TransparentColor());
    if (bitmap != nullptr) {
        led.SetBitmap(*bitmap, index);
        return;
    }
    // A null bitmap is shown as a copy of an empty one.
    const TBitmap empty;
    led.SetBitmap(empty, index);
}

void VdCustomControl::Repaint() {
    led.Redraw();
    VdControl::Repaint();
}

bool VdCustomControl::CanResize(int& newWidth, int& newHeight) {
    if (IsBitmapEmpty(0)) return VdControl::CanResize(newWidth, newHeight);
    // The raised bitmap's size overrules any requested size.
    newWidth = led.Width();
    newHeight = led.Height();
    return true;
}

void VdCustomControl::Resize() {
    VdControl::Resize();
    UpdateRegion();
}

void VdCustomControl::KeyPress(char& key) {
    VdControl::KeyPress(key);
    if (key == ' ') Click();
}

LRESULT VdCustomControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The display covers the whole control.
    if (msg == WM_ERASEBKGND) return 1;
    return VdControl::WndProc(msg, wParam, lParam);
}

int VdCustomControl::IndexOfBitmap(const TBitmap* bitmap) {
    for (int i = 0; i < StateCount(); ++i)
        if (&StateBitmap(i) == bitmap) return i;
    // StateCount means not found, and BitmapChanged then takes the non-raised path.
    return StateCount();
}

void VdCustomControl::BitmapChanged(TBitmap* sender) {
    const int index = IndexOfBitmap(sender);
    // Any state but the raised one only needs showing again when it is the look last asked for.
    if (index != 0) {
        if (index == curIndex) ShowBitmap(index);
        if (chainedChange) chainedChange(sender);
        return;
    }
    TBitmap& raised = StateBitmap(0);
    // A new raised bitmap resizes the display and the control, and then rebuilds the region from
    // it.
    led.Resize(raised.Width(), raised.Height());
    Repaint();
    if (chainedChange) chainedChange(sender);
    if (!raised.Empty()) SetBounds(Left(), Top(), raised.Width(), raised.Height());
    UpdateRegion();
}

// The shape is the whole control, or with Transparent the raised bitmap's pixels that do not
// have the transparent colour; the hit test uses it either way, the window only when transparent.
void VdCustomControl::UpdateRegion() {
    // Transparent without a raised bitmap gives an empty region, so HitTest fails everywhere; the
    // window shape is reset to none.
    const bool shaped = GetTransparent() && !IsBitmapEmpty(0);
    if (!GetTransparent()) {
        region.SetRect(0, 0, Width(), Height());
    } else if (!shaped) {
        region.SetRect(0, 0, 0, 0);
    } else {
        led.MakeRegion(region, 0);
    }
    SetWindowRegion(shaped ? region.Handle() : nullptr, true);
}

bool VdCtrlAppearance::LoadBitmaps(const std::string& folder, const std::string* names, int count, int firstIndex) {
    KILN_ASSERT(count <= kLooksPerGroup);
    KILN_ASSERT(!folder.empty());
    std::unique_ptr<TBitmap> loaded[kLooksPerGroup];
    std::string path = folder;
    // Adds a separator unless the folder ends with one or a drive colon: "skins" and "a.bmp" give
    // "skins\a.bmp", "C:" gives "C:a.bmp".
    if (path.back() != '\\' && path.back() != ':') path += '\\';
    for (int i = 0; i < count; ++i) {
        if (names[i].empty()) continue;
        loaded[i] = std::make_unique<TBitmap>();
        loaded[i]->LoadFromFile(path + names[i]);
    }
    // Assigned only after every file has been read, so a failure partway leaves all states as they
    // were.
    for (int i = 0; i < count; ++i)
        if (loaded[i]) SetBitmap(loaded[i].get(), firstIndex + i);
    return true;
}

bool VdFourStateAppearance::LoadFiles(const std::string& folder, const std::string& raised, const std::string& sunken,
                                      const std::string& focused, const std::string& disabled) {
    const std::string names[kLooksPerGroup] = {raised, sunken, focused, disabled};
    return LoadBitmaps(folder, names, kLooksPerGroup, baseIndex);
}

void VdFourStateAppearance::AssignTo(VdFourStateAppearance& destination) const {
    // Each look is copied from this group's base into the destination's base, so groups of
    // different controls or blocks line up look by look.
    for (int look = 0; look < kLooksPerGroup; ++look)
        destination.SetBitmap(&GetBitmap(baseIndex + look), destination.baseIndex + look);
}

void VdThreeStateFontColor::AssignTo(VdThreeStateFontColor& destination) const {
    // The fields are written directly rather than through SetColor, so only one change notice
    // fires.
    destination.FSunken = FSunken;
    destination.FFocused = FFocused;
    destination.FDisabled = FDisabled;
    destination.Changed();
}
