#pragma once
// Controls without a window of their own (images, labels): their parent, a form, a panel or a
// windowed control, paints them in its WM_PAINT and hands them the mouse messages over their
// area, top-most first.
#include "component/Canvas.h"
#include "component/Control.h"

#include <vector>

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TWinControl* parent);
    ~TGraphicControl() override;

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void BringToFront() override;
    void Invalidate();

    // The canvas's origin is the control's top-left corner, clipped to the control.
    virtual void Paint(TCanvas& canvas) = 0;
};

// The graphic controls of one window in z-order, the last on top.
class TGraphicControls {
public:
    void Insert(TGraphicControl* control);
    void Remove(TGraphicControl* control);
    void BringToFront(TGraphicControl* control);
    bool Empty() const { return m_controls.empty(); }
    // WM_PAINT (double-buffered over the background colour) and the mouse messages.
    bool HandleMessage(HWND window, TColor background, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    TGraphicControl* ControlAt(POINT point) const;
    void Paint(HWND window, TColor background);
    bool Mouse(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    std::vector<TGraphicControl*> m_controls;
    TGraphicControl* m_captured = nullptr;
};
