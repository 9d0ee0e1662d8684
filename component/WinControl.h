#pragma once
// A window that holds controls: a form, a panel or a windowed control. It paints its graphic
// controls (double-buffered over its colour), erases its background in its colour, and keeps its
// windowed children in the order they were made; their windows are made with its own.
#include "component/Colors.h"
#include "component/GraphicControl.h"
#include "component/Window.h"

#include <vector>

class TCustomControl;

class TWinControl : public Window {
public:
    TWinControl() = default;

    // Makes the window (hidden unless the kind says otherwise) and then those of the children.
    virtual void CreateHandle() = 0;

    TColor Color = clBtnFace;
    TGraphicControls& Controls() { return m_controls; }
    const std::vector<TCustomControl*>& WinControls() const { return m_winControls; }
    void InsertWinControl(TCustomControl* control);
    void RemoveWinControl(TCustomControl* control);
    // False while the windows of the controls placed on it wait for its contents to be made: they
    // are made neither with its window nor as they are placed, but by CreateChildHandles.
    virtual bool ChildHandlesWithParent() const { return true; }

protected:
    void CreateChildHandles();
    // The message map of a kind of window: true when the message was handled and result holds
    // its answer. Kinds that override it pass what they leave to their base.
    virtual bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // What the kind of window does itself (input of a control, closing of a form), after the
    // graphic controls had their turn.
    virtual bool KindMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Dispatch, the graphic controls, KindMessage, the background and the system's default.
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    TGraphicControls m_controls;
    std::vector<TCustomControl*> m_winControls;
};
