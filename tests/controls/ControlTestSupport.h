#pragma once
// A top-most test form at a fixed place on the display and state bitmaps in plain colours, so
// that the look a control shows can be read back from the screen.
#include "component/Form.h"
#include "controls/VdControl.h"
#include "support/RealInput.h"

#include <string>
#include <vector>

namespace controltest {

constexpr int kFormLeft = 200;
constexpr int kFormTop = 150;
constexpr COLORREF kFormColour = RGB(30, 30, 60);
// Raised, sunken, focused, disabled.
constexpr COLORREF kLookColours[kLooksPerGroup] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 60, 200),
                                                    RGB(128, 128, 128)};

inline void Fill(TBitmap& bitmap, int width, int height, COLORREF colour) {
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FillRect(RECT{0, 0, width, height});
}

class TestForm : public TForm {
public:
    explicit TestForm(int width = 320, int height = 160) : TForm("VantorTestControlForm") {
        BorderStyle = TFormBorderStyle::bsNone;
        Color = kFormColour;
        Left = kFormLeft;
        Top = kFormTop;
        ClientWidth = width;
        ClientHeight = height;
        CreateHandle();
    }
    void ShowOnTop() {
        SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(Handle());
        ::SetFocus(Handle());
        realinput::Settle();
    }
    // Screen coordinates of a point of the client area.
    static constexpr int X(int x) { return kFormLeft + x; }
    static constexpr int Y(int y) { return kFormTop + y; }
};

// The form the tests on the display share, shown on top and active. It is made once and lives
// as long as the process: without a window manager, Wine takes two seconds to take down a shown
// window that was active.
inline TestForm& ShownForm() {
    static TestForm* const form = new TestForm();
    form->ShowOnTop();
    return *form;
}

// Everything a control reports through its events, in order.
struct EventLog {
    std::vector<std::string> entries;
    void Attach(VdControl& control) {
        control.OnClick = [this](TControl*) { entries.push_back("click"); };
        control.OnDblClick = [this](TControl*) { entries.push_back("double click"); };
        control.OnMouseEnter = [this](TControl*) { entries.push_back("enter"); };
        control.OnMouseLeave = [this](TControl*) { entries.push_back("leave"); };
    }
};

}  // namespace controltest
