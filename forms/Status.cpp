/*
 * Builds the borderless status window, which g_StatusForm points to until it is destroyed.
 */
#include "forms/Status.h"

#include "component/Application.h"

TStatusForm* g_StatusForm = nullptr;

TStatusForm::TStatusForm() : TForm("TStatusForm"), Background(this) {
    g_StatusForm = this;
    Name = "StatusForm";
    BorderStyle = TFormBorderStyle::bsNone;
    Scaled = false;
    Background.SetAutoSize(true);
    OnShow = [this] { FormShow(); };
}

TStatusForm::~TStatusForm() { g_StatusForm = nullptr; }

void TStatusForm::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    // Adds the top-most, tool-window and no-activate styles and removes WS_EX_APPWINDOW, so
    // showing the window takes no focus.
    params.exStyle = (params.exStyle | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE) & ~static_cast<DWORD>(WS_EX_APPWINDOW);
}

void TStatusForm::FormShow() { ShowWindow(Application().Handle(), SW_HIDE); }
