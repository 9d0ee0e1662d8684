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

TForm::TForm(const char* className) : className_(className) {
    WindowProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return StandardWndProc(msg, wParam, lParam); };
}

void TForm::CreateParams(WindowArgs& params) {
    params.className = className_;
    params.title = Caption;
    params.style = StyleFor(BorderStyle) | WS_CLIPCHILDREN;
    params.exStyle = ExStyleFor(BorderStyle) | WS_EX_APPWINDOW;
    RECT rect = {0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&rect, params.style, FALSE, params.exStyle);
    params.x = Left;
    params.y = Top;
    params.width = rect.right - rect.left;
    params.height = rect.bottom - rect.top;
}

void TForm::CreateHandle() {
    if (Handle() != nullptr) return;
    WindowArgs params;
    CreateParams(params);
    CreateFromArgs(params);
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

void TForm::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TForm::Dispatch(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); }

LRESULT TForm::StandardWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Dispatch(msg, wParam, lParam, result)) return result;
    if (controls_.HandleMessage(Handle(), Color, msg, wParam, lParam)) return 0;
    switch (msg) {
    case WM_SHOWWINDOW:
        if (wParam != FALSE && OnShow) OnShow();
        break;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ERASEBKGND: {
        RECT rect;
        GetClientRect(Handle(), &rect);
        HBRUSH brush = CreateSolidBrush(Color);
        FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
        DeleteObject(brush);
        return 1;
    }
    default:
        break;
    }
    return DefaultHandler(msg, wParam, lParam);
}
