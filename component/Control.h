#pragma once
// What every control on a form has, with or without a window of its own: its parent, its place
// and size in the parent's client area, visibility, the enabled state and the mouse events.
#include "component/Input.h"

#include <windows.h>

#include <functional>
#include <string>

class TControl;
class TWinControl;

using TNotifyEvent = std::function<void(TControl* sender)>;
using TMouseEvent = std::function<void(TControl* sender, TMouseButton button, TShiftState shift, int x, int y)>;

class TControl {
public:
    explicit TControl(TWinControl* parent) : m_parent(parent) {}
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TWinControl* Parent() const { return m_parent; }
    int Left() const { return m_bounds.left; }
    int Top() const { return m_bounds.top; }
    int Width() const { return m_bounds.right - m_bounds.left; }
    int Height() const { return m_bounds.bottom - m_bounds.top; }
    const RECT& BoundsRect() const { return m_bounds; }
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible) = 0;
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled) = 0;
    virtual void BringToFront() = 0;

    std::string Name;
    int Tag = 0;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

    // Coordinates relative to the control.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
        if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    }
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
        if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    }
    virtual void MouseMove(TShiftState shift, int x, int y) {
        if (OnMouseMove) OnMouseMove(this, TMouseButton::mbLeft, shift, x, y);
    }
    virtual void Click() {
        if (OnClick) OnClick(this);
    }
    virtual void DblClick() {
        if (OnDblClick) OnDblClick(this);
    }

protected:
    RECT m_bounds = {0, 0, 0, 0};
    bool m_visible = true;
    bool m_enabled = true;

private:
    TWinControl* m_parent;
};

// A mouse button's message: which button, and whether it went down; null for other messages.
struct TMouseButtonMessage {
    UINT msg;
    TMouseButton button;
    bool down;
};
const TMouseButtonMessage* FindMouseButtonMessage(UINT msg);

// The shift state of a mouse message's key flags.
TShiftState ShiftFromMouseKeys(WPARAM keys);
// The shift state of the keyboard now.
TShiftState KeyboardShiftState();
