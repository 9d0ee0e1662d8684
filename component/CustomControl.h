#pragma once
// A control with a child window of its own under a form, a panel or another windowed control:
// mouse, keyboard and focus reach it as virtual handlers; it has a tab stop, an enabled state, a
// size that it may refuse or adjust (CanResize) and that it hears of (Resize), a window region,
// a place in its siblings' z-order (siblings clip each other), a hint and a cursor. The window is
// made as soon as the parent has one, so everything it needs is kept here and applied then.
#include "component/Control.h"
#include "component/GdiHandles.h"
#include "component/WinControl.h"

#include <functional>
#include <string>

enum TControlStyleFlag : unsigned { csDoubleClicks = 1 };
using TControlStyle = unsigned;

using TKeyEvent = std::function<void(TControl* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TControl* sender, char& key)>;

class TCustomControl : public TControl, public TWinControl {
public:
    TCustomControl(TWinControl* parent, const char* className, DWORD exStyle = 0);
    ~TCustomControl() override;

    void CreateHandle() override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void BringToFront() override;
    void Invalidate();
    // Invalidates and paints at once.
    virtual void Repaint();

    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool tabStop);
    bool Focused() const;
    void SetFocus();

    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool showHint);
    TCursor Cursor = TCursor::crDefault;

    // Whether a second click in quick succession arrives as a double click.
    TControlStyle ControlStyle = csDoubleClicks;

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // The window keeps a copy of the region (null: no region); also a window made later.
    void SetWindowRegion(HRGN region, bool redraw);

protected:
    // May adjust the size asked for; false refuses the change.
    virtual bool CanResize(int& newWidth, int& newHeight);
    // After the size changed.
    virtual void Resize() {}
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // Focus gained and lost.
    virtual void DoEnter();
    virtual void DoExit();
    // Asks for one WM_MOUSELEAVE when the mouse leaves the window.
    void TrackMouseLeave();

    bool KindMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool MouseMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool KeyMessage(UINT msg, WPARAM wParam);
    void SelectNextTabStop(bool backward);
    void UpdateHint();
    bool WantsHint() const;
    void MakeTooltip();
    void RelayToTooltip(UINT msg, WPARAM wParam, LPARAM lParam);
    void ApplyRegion(bool redraw);

    const char* m_className;
    DWORD m_exStyle;
    UniqueRegion m_region;
    bool m_windowHasRegion = false;
    bool m_tabStop = false;
    bool m_clicked = false;
    std::string m_hint;
    bool m_showHint = false;
    UniqueWindow m_tooltip;
};
