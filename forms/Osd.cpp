#include "forms/Osd.h"

TOsdForm* g_OsdForm = nullptr;

TOsdForm::TOsdForm() : TForm("TOsdForm"), Background(this) {
    g_OsdForm = this;
    Name = "OsdForm";
    BorderStyle = TFormBorderStyle::bsNone;
    Scaled = false;
    Background.SetAutoSize(true);
}

TOsdForm::~TOsdForm() { g_OsdForm = nullptr; }

void TOsdForm::CreateParams(WindowArgs& params) {
    TForm::CreateParams(params);
    // A click on the display must not take the focus from what the user is doing. A passing
    // display is no task either: no taskbar button (as for every form but the main one).
    params.exStyle = (params.exStyle | WS_EX_TOPMOST | WS_EX_NOACTIVATE) & ~static_cast<DWORD>(WS_EX_APPWINDOW);
}
