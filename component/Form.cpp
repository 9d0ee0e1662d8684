/*
 * Turns a form's designed properties into window-creation arguments and handles the form-level
 * messages. CreateHandle asks the virtual CreateParams for styles, size and owner, creates the
 * window with those, then the children's windows when ChildHandlesWithParent says so. Every
 * message reaching WndProc goes to the replaceable WindowProc, whose starting value hands it to
 * the TWinControl handling. Close ends the application for the main form and only hides any other.
 */
#include "component/Form.h"

#include "component/Application.h"

namespace {

DWORD StyleFor(TFormBorderStyle border) {
    switch (border) {
    case TFormBorderStyle::bsNone: return WS_POPUP;
    case TFormBorderStyle::bsSingle: return WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case TFormBorderStyle::bsDialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    case TFormBorderStyle::bsToolWindow: return WS_CAPTION | WS_SYSMENU;
    case TFormBorderStyle::bsSizeable: break;
    }
    // bsSizeable, and any value the switch does not list, gets the full overlapped style with a
    // sizing frame.
    return WS_OVERLAPPEDWINDOW;
}

DWORD ExStyleFor(TFormBorderStyle border) {
    switch (border) {
    case TFormBorderStyle::bsDialog: return WS_EX_DLGMODALFRAME;
    case TFormBorderStyle::bsToolWindow: return WS_EX_TOOLWINDOW;
    default: return 0;
    }
}

}  // namespace

TForm::TForm(const char* className) : m_className(className) {
    Color = 0x00F0F0F0;
    WindowProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return TWinControl::WndProc(msg, wParam, lParam); };
}

void TForm::CreateParams(WindowArgs& params) {
    params.className = m_className;
    params.title = Caption;
    // No WS_VISIBLE is given, so the window starts hidden until Show. WS_CLIPCHILDREN keeps the
    // form's painting off its child windows.
    params.style = StyleFor(BorderStyle) | WS_CLIPCHILDREN;
    params.exStyle = ExStyleFor(BorderStyle);
    // The application's hidden window stands for the program; only the main form has a button.
    if (Application().MainForm() == this) {
        params.exStyle |= WS_EX_APPWINDOW;
    } else {
        params.parent = Application().Handle();
    }
    // ClientWidth and ClientHeight are client sizes; AdjustWindowRectEx grows them by the frame
    // and caption of the chosen styles, giving the outer size CreateFromArgs needs. FALSE because
    // the form has no menu bar.
    RECT rect = {0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&rect, params.style, FALSE, params.exStyle);
    params.x = Left;
    params.y = Top;
    params.width = rect.right - rect.left;
    params.height = rect.bottom - rect.top;
}

void TForm::CreateHandle() {
    // A second call does nothing once the window exists.
    if (Handle() != nullptr) return;
    WindowArgs params;
    CreateParams(params);
    CreateFromArgs(params);
    if (ChildHandlesWithParent()) CreateChildHandles();
}

void TForm::Show() { ShowWindow(Handle(), SW_SHOW); }

void TForm::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool TForm::Visible() const { return IsWindowVisible(Handle()) != FALSE; }

void TForm::Close() {
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    Hide();
}

// Only Left and Top are kept; width and height are outer sizes passed straight to SetWindowPos and
// do not update ClientWidth or ClientHeight.
void TForm::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); }

bool TForm::KindMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    // OnShow runs only when the window is being shown (wParam TRUE); WM_SHOWWINDOW is never
    // claimed here, so returning false lets it go on.
    if (msg == WM_SHOWWINDOW && wParam != FALSE && OnShow) OnShow();
    if (msg != WM_CLOSE) return false;
    // WM_CLOSE is claimed with result 0 and becomes Close, which hides a secondary form or ends
    // the application.
    Close();
    result = 0;
    return true;
}

TForm* GetParentForm(const TControl& control) {
    for (TWinControl* parent = control.Parent(); parent != nullptr;) {
        if (auto* form = dynamic_cast<TForm*>(parent)) return form;
        // The parent is a TWinControl; the cast finds whether it is also a control that lies on a
        // parent, and the walk ends when it is not.
        auto* windowed = dynamic_cast<TControl*>(parent);
        parent = windowed != nullptr ? windowed->Parent() : nullptr;
    }
    return nullptr;
}
