/*
 * Windowless controls join their parent's TGraphicControls list when constructed and leave it when
 * destroyed, invalidating their rectangle on the parent's window whenever their look or place
 * changes. HandleMessage, given the parent window's messages, paints every visible control back to
 * front into an off-screen bitmap and copies the damaged part to the window. Mouse messages go to
 * the top-most visible, enabled control under the pointer, or to the control holding the capture
 * since a press, with coordinates made relative to that control.
 */
#include "component/GraphicControl.h"

#include "component/GdiHandles.h"
#include "component/WinControl.h"

#include <algorithm>
#include <windowsx.h>

// The parent must not be null and must outlive the control: the destructor and Invalidate both go
// through it.
TGraphicControl::TGraphicControl(TWinControl* parent) : TControl(parent) { parent->Controls().Insert(this); }

TGraphicControl::~TGraphicControl() {
    // Invalidating before leaving the list makes the area it covered repaint without it.
    Invalidate();
    Parent()->Controls().Remove(this);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    const RECT bounds = {left, top, left + width, top + height};
    // Setting the same bounds again costs no repaint.
    if (EqualRect(&bounds, &m_bounds)) return;
    // Both rectangles are invalidated: moving from (0,0,10,10) to (20,0,30,10) repaints where it
    // was and where it now is.
    Invalidate();
    m_bounds = bounds;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    Invalidate();
}

void TGraphicControl::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Invalidate();
}

void TGraphicControl::BringToFront() {
    Parent()->Controls().BringToFront(this);
    // Moving to the end of the list puts it on top both for painting and for hit testing.
    Invalidate();
}

void TGraphicControl::Invalidate() {
    // Nothing can be repainted before the parent has its window. FALSE asks for no erase, since
    // Paint fills the background itself.
    if (Parent()->Handle() != nullptr) InvalidateRect(Parent()->Handle(), &m_bounds, FALSE);
}

void TGraphicControls::Insert(TGraphicControl* control) { m_controls.push_back(control); }

void TGraphicControls::Remove(TGraphicControl* control) {
    std::erase(m_controls, control);
    // Dropping the capture keeps later mouse messages from reaching a removed control.
    if (m_captured == control) m_captured = nullptr;
}

void TGraphicControls::BringToFront(TGraphicControl* control) {
    Remove(control);
    Insert(control);
}

TGraphicControl* TGraphicControls::ControlAt(POINT point) const {
    // Walks from the end, so the control painted last, the top-most, is hit first; hidden and
    // disabled controls are passed over.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Enabled() && PtInRect(&(*it)->BoundsRect(), point)) return *it;
    }
    return nullptr;
}

bool TGraphicControls::HandleMessage(HWND window, TColor background, UINT msg, WPARAM wParam, LPARAM lParam) {
    // With no graphic controls WM_PAINT is not claimed and stays with the window's own handling.
    if (msg == WM_PAINT && !m_controls.empty()) {
        Paint(window, background);
        return true;
    }
    // Another window has taken the mouse, so no control holds it any longer; the message is still
    // offered to Mouse.
    if (msg == WM_CAPTURECHANGED) m_captured = nullptr;
    return Mouse(window, msg, wParam, lParam);
}

void TGraphicControls::Paint(HWND window, TColor background) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    UniqueMemoryDC buffer(CreateCompatibleDC(target));
    // The bitmap covers the whole client area so each control draws at its own place; only
    // ps.rcPaint is copied to the window afterwards.
    UniqueGdiObject bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    {
        // Declared after buffer and bitmap and in an inner scope, so the bitmap is taken out of
        // the DC before either is deleted.
        SelectedObject selected(buffer.get(), bitmap.get());
        TCanvas canvas(buffer.get());
        canvas.Brush.Color = background;
        canvas.FillRect(client);
        for (TGraphicControl* control : m_controls) {
            // Only visibility is checked here, so a disabled control is still painted.
            if (!control->Visible()) continue;
            // SaveDC and RestoreDC undo the origin and clip before the next control: one at
            // (40,10) draws its (0,0) at buffer (40,10) and cannot reach past its own width and
            // height.
            const int saved = SaveDC(buffer.get());
            SetViewportOrgEx(buffer.get(), control->Left(), control->Top(), nullptr);
            IntersectClipRect(buffer.get(), 0, 0, control->Width(), control->Height());
            TCanvas controlCanvas(buffer.get());
            control->Paint(controlCanvas);
            RestoreDC(buffer.get(), saved);
        }
        BitBlt(target, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, buffer.get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
    EndPaint(window, &ps);
}

bool TGraphicControls::Mouse(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const TShiftState shift = ShiftFromMouseKeys(wParam);
    if (msg == WM_MOUSEMOVE) {
        // A captured control gets every move, even outside its bounds, so its coordinates may be
        // negative or beyond its size while dragging.
        TGraphicControl* target = m_captured != nullptr ? m_captured : ControlAt(point);
        if (target == nullptr) return false;
        target->MouseMove(shift, point.x - target->Left(), point.y - target->Top());
        return true;
    }
    const TMouseButtonMessage* found = FindMouseButtonMessage(msg);
    if (found == nullptr) return false;
    TGraphicControl* target = m_captured != nullptr ? m_captured : ControlAt(point);
    if (target == nullptr) return false;
    const int x = point.x - target->Left();
    const int y = point.y - target->Top();
    if (found->down) {
        // The press belongs to the control until every button is up, as with a window of its own.
        m_captured = target;
        // Capturing on the parent window keeps mouse messages coming to it while the pointer
        // leaves the window.
        SetCapture(window);
        target->MouseDown(found->button, shift, x, y);
        return true;
    }
    // wParam lists the buttons still down after this release; the capture is dropped only when
    // none remain, and m_captured is cleared when the resulting WM_CAPTURECHANGED reaches
    // HandleMessage.
    if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && m_captured != nullptr) ReleaseCapture();
    target->MouseUp(found->button, shift, x, y);
    // Clicks only on a left release inside the control's bounds, so pressing on it and releasing
    // elsewhere does not click; point, like the bounds, is in parent coordinates.
    if (found->button == TMouseButton::mbLeft && PtInRect(&target->BoundsRect(), point)) target->Click();
    return true;
}
