#pragma once
// Controls without a window of their own (images, labels): their parent form paints them in its
// WM_PAINT and hands them the mouse messages over their area, top-most first.
#include "component/Canvas.h"
#include "component/Input.h"

#include <functional>
#include <string>
#include <vector>

class TForm;
class TGraphicControl;

using TMouseEvent = std::function<void(TGraphicControl* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TNotifyEvent = std::function<void(TGraphicControl* sender)>;

class TGraphicControl {
public:
    explicit TGraphicControl(TForm* parent);
    virtual ~TGraphicControl();
    TGraphicControl(const TGraphicControl&) = delete;
    TGraphicControl& operator=(const TGraphicControl&) = delete;

    TForm* Parent() const { return parent_; }
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.right - bounds_.left; }
    int Height() const { return bounds_.bottom - bounds_.top; }
    const RECT& BoundsRect() const { return bounds_; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void BringToFront();
    void Invalidate();

    std::string Name;
    int Tag = 0;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseMove;
    TNotifyEvent OnClick;

    // Coordinates relative to the control.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Click();
    // The canvas's origin is the control's top-left corner, clipped to the control.
    virtual void Paint(TCanvas& canvas) = 0;

private:
    TForm* parent_;
    RECT bounds_ = {0, 0, 0, 0};
    bool visible_ = true;
    bool enabled_ = true;
};

// The graphic controls of one window in z-order, the last on top.
class TGraphicControls {
public:
    void Insert(TGraphicControl* control);
    void Remove(TGraphicControl* control);
    void BringToFront(TGraphicControl* control);
    // WM_PAINT (double-buffered over the background colour) and the mouse messages.
    bool HandleMessage(HWND window, TColor background, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    TGraphicControl* ControlAt(POINT point) const;
    void Paint(HWND window, TColor background);
    bool Mouse(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    std::vector<TGraphicControl*> controls_;
    TGraphicControl* captured_ = nullptr;
};
