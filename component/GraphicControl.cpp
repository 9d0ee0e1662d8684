#include "component/GraphicControl.h"

#include "component/Form.h"
#include "component/GdiHandles.h"

#include <algorithm>
#include <windowsx.h>

TGraphicControl::TGraphicControl(TForm* parent) : parent_(parent) { parent_->Controls().Insert(this); }

TGraphicControl::~TGraphicControl() {
    Invalidate();
    parent_->Controls().Remove(this);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    const RECT bounds = {left, top, left + width, top + height};
    if (EqualRect(&bounds, &bounds_)) return;
    Invalidate();
    bounds_ = bounds;
    Invalidate();
}

void TGraphicControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    Invalidate();
}

void TGraphicControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Invalidate();
}

void TGraphicControl::BringToFront() {
    parent_->Controls().BringToFront(this);
    Invalidate();
}

void TGraphicControl::Invalidate() {
    if (parent_->Handle() != nullptr) InvalidateRect(parent_->Handle(), &bounds_, FALSE);
}

void TGraphicControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TGraphicControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TGraphicControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, TMouseButton::mbLeft, shift, x, y);
}

void TGraphicControl::Click() {
    if (OnClick) OnClick(this);
}

void TGraphicControls::Insert(TGraphicControl* control) { controls_.push_back(control); }

void TGraphicControls::Remove(TGraphicControl* control) {
    std::erase(controls_, control);
    if (captured_ == control) captured_ = nullptr;
}

void TGraphicControls::BringToFront(TGraphicControl* control) {
    Remove(control);
    Insert(control);
}

TGraphicControl* TGraphicControls::ControlAt(POINT point) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Enabled() && PtInRect(&(*it)->BoundsRect(), point)) return *it;
    }
    return nullptr;
}

bool TGraphicControls::HandleMessage(HWND window, TColor background, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && !controls_.empty()) {
        Paint(window, background);
        return true;
    }
    if (msg == WM_CAPTURECHANGED) captured_ = nullptr;
    return Mouse(window, msg, wParam, lParam);
}

void TGraphicControls::Paint(HWND window, TColor background) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    UniqueMemoryDC buffer(CreateCompatibleDC(target));
    UniqueGdiObject bitmap(CreateCompatibleBitmap(target, client.right, client.bottom));
    {
        SelectedObject selected(buffer.get(), bitmap.get());
        TCanvas canvas(buffer.get());
        canvas.Brush.Color = background;
        canvas.FillRect(client);
        for (TGraphicControl* control : controls_) {
            if (!control->Visible()) continue;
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

namespace {

struct ButtonMessage {
    UINT msg;
    TMouseButton button;
    bool down;
};

constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, TMouseButton::mbLeft, true},    {WM_LBUTTONUP, TMouseButton::mbLeft, false},
    {WM_RBUTTONDOWN, TMouseButton::mbRight, true},   {WM_RBUTTONUP, TMouseButton::mbRight, false},
    {WM_MBUTTONDOWN, TMouseButton::mbMiddle, true},  {WM_MBUTTONUP, TMouseButton::mbMiddle, false},
};

TShiftState ShiftOf(WPARAM keys) {
    TShiftState shift = 0;
    if ((keys & MK_SHIFT) != 0) shift |= ssShift;
    if ((keys & MK_CONTROL) != 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if ((keys & MK_LBUTTON) != 0) shift |= ssLeft;
    if ((keys & MK_RBUTTON) != 0) shift |= ssRight;
    if ((keys & MK_MBUTTON) != 0) shift |= ssMiddle;
    return shift;
}

}  // namespace

bool TGraphicControls::Mouse(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const TShiftState shift = ShiftOf(wParam);
    if (msg == WM_MOUSEMOVE) {
        TGraphicControl* target = captured_ != nullptr ? captured_ : ControlAt(point);
        if (target == nullptr) return false;
        target->MouseMove(shift, point.x - target->Left(), point.y - target->Top());
        return true;
    }
    const auto* found = std::find_if(std::begin(kButtonMessages), std::end(kButtonMessages),
                                     [msg](const ButtonMessage& m) { return m.msg == msg; });
    if (found == std::end(kButtonMessages)) return false;
    TGraphicControl* target = captured_ != nullptr ? captured_ : ControlAt(point);
    if (target == nullptr) return false;
    const int x = point.x - target->Left();
    const int y = point.y - target->Top();
    if (found->down) {
        // The press belongs to the control until every button is up, as with a window of its own.
        captured_ = target;
        SetCapture(window);
        target->MouseDown(found->button, shift, x, y);
        return true;
    }
    if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && captured_ != nullptr) ReleaseCapture();
    target->MouseUp(found->button, shift, x, y);
    if (found->button == TMouseButton::mbLeft && PtInRect(&target->BoundsRect(), point)) target->Click();
    return true;
}
