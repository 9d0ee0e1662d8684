// Images and labels painted by their form, and the mouse routed to them.
#include "component/Form.h"
#include "component/Image.h"
#include "component/Label.h"

#include <gtest/gtest.h>

namespace {

// Dispatches everything queued without blocking, so pending paints reach the screen before a pixel
// is read.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Polls the real screen up to 100 times, 20 ms apart, and returns the last colour seen, so a
// failing check prints what was actually there. The form must be on top and unobscured for this to
// work.
COLORREF ScreenPixelOnceSettled(int x, int y, COLORREF expected) {
    COLORREF seen = CLR_INVALID;
    for (int i = 0; i < 100 && seen != expected; ++i) {
        Pump();
        HDC screen = GetDC(nullptr);
        seen = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        if (seen != expected) Sleep(20);
    }
    return seen;
}

class PlainForm : public TForm {
public:
    // A borderless form at (600, 300), so client coordinates map to the screen by adding 600 and
    // 300.
    PlainForm() : TForm("VantorTestControls"), Picture(this), Caption(this) {
        BorderStyle = TFormBorderStyle::bsNone;
        Color = RGB(0, 0, 90);
        Left = 600;
        Top = 300;
        ClientWidth = 200;
        ClientHeight = 100;
        // The form gets its handle before the controls are sized, so the later changes run against
        // a live window.
        CreateHandle();
        Picture.Picture.Bitmap.SetSize(30, 20);
        Picture.Picture.Bitmap.Canvas().Brush.Color = RGB(250, 200, 0);
        Picture.Picture.Bitmap.Canvas().FillRect(RECT{0, 0, 30, 20});
        // The 5 x 5 bounds are deliberately wrong; turning on AutoSize must replace them with the
        // picture's 30 x 20.
        Picture.SetBounds(10, 10, 5, 5);
        Picture.SetAutoSize(true);
        // A zero-size label that takes its size from its text and font once the caption is set.
        Caption.SetBounds(100, 10, 0, 0);
        Caption.Color = RGB(0, 120, 0);
        Caption.Font.SetColor(clWhite);
        Caption.Font.SetHeight(-16);
        Caption.SetCaption("Turbo");
    }
    TImage Picture;
    TLabel Caption;
};

}  // namespace

TEST(TImage, AutoSizeTakesThePictureSizeAndPaints) {
    PlainForm form;
    EXPECT_EQ(form.Picture.Width(), 30);
    EXPECT_EQ(form.Picture.Height(), 20);
    // With AutoSize on, resizing the picture afterwards must resize the control as well.
    form.Picture.Picture.Bitmap.SetSize(40, 25);
    EXPECT_EQ(form.Picture.Width(), 40) << "follows the picture";
    // Shows the form on top without activating it, so the screen reads below see its pixels.
    SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Client point (15, 15) lies inside the image at (10, 10) and 30 x 20 wide, so it shows
    // yellow.
    EXPECT_EQ(ScreenPixelOnceSettled(600 + 15, 300 + 15, RGB(250, 200, 0)), RGB(250, 200, 0));
    EXPECT_EQ(ScreenPixelOnceSettled(600 + 5, 300 + 50, RGB(0, 0, 90)), RGB(0, 0, 90)) << "the form's colour";
    form.Picture.SetVisible(false);
    // Hiding the image must repaint that spot in the form's colour.
    EXPECT_EQ(ScreenPixelOnceSettled(600 + 15, 300 + 15, RGB(0, 0, 90)), RGB(0, 0, 90)) << "hidden";
}

TEST(TLabel, AutoSizeFitsTheTextAndFontChanges) {
    PlainForm form;
    const int width = form.Caption.Width();
    const int height = form.Caption.Height();
    EXPECT_GT(width, 20);
    EXPECT_GE(height, 16);
    form.Caption.Font.SetHeight(-32);
    EXPECT_GT(form.Caption.Width(), width);
    EXPECT_GT(form.Caption.Height(), height);
    form.Caption.SetCaption("");
    // An empty caption still keeps the height of one line, not zero.
    EXPECT_GT(form.Caption.Height(), 0) << "an empty caption keeps one line";
}

TEST(TLabel, PaintsItsColourAndText) {
    PlainForm form;
    SetWindowPos(form.Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_EQ(ScreenPixelOnceSettled(600 + 100, 300 + 10, RGB(0, 120, 0)), RGB(0, 120, 0)) << "background";
    int light = 0;
    HDC screen = GetDC(nullptr);
    // The background's red is 0, so any pixel whose red exceeds 128 inside the label's rectangle
    // belongs to the white text.
    for (int y = 10; y < 10 + form.Caption.Height(); ++y)
        for (int x = 100; x < 100 + form.Caption.Width(); ++x)
            if (GetRValue(GetPixel(screen, 600 + x, 300 + y)) > 128) ++light;
    ReleaseDC(nullptr, screen);
    EXPECT_GT(light, 10) << "white text";
}

TEST(TGraphicControl, MouseGoesToTheTopMostControlUnderIt) {
    PlainForm form;
    std::vector<std::string> events;
    form.Picture.OnClick = [&](TControl*) { events.push_back("picture click"); };
    form.Caption.OnClick = [&](TControl*) { events.push_back("caption click"); };
    form.Caption.OnMouseDown = [&](TControl*, TMouseButton, TShiftState, int x, int y) {
        events.push_back("caption down " + std::to_string(x) + "," + std::to_string(y));
    };
    struct Case { int x, y; std::vector<std::string> expected; };
    // (103, 12) arrives at the label as (3, 2) because it sits at (100, 10); (190, 90) hits no
    // control, so nothing fires.
    const Case cases[] = {
        {15, 15, {"picture click"}},
        {103, 12, {"caption down 3,2", "caption click"}},
        {190, 90, {}},
    };
    for (const Case& c : cases) {
        events.clear();
        // The down and up messages go straight to the form, bypassing real input, and a click
        // fires only after both.
        SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(events, c.expected) << c.x << "," << c.y;
    }
    // A second image placed over the first takes its clicks, until the first comes to the front.
    TImage cover(&form);
    // The cover, added later, lies above the picture until BringToFront reverses the order, so the
    // two clicks go to the cover and then to the picture.
    cover.SetBounds(10, 10, 30, 20);
    cover.OnClick = [&](TControl*) { events.push_back("cover click"); };
    events.clear();
    SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    form.Picture.BringToFront();
    SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    SendMessageA(form.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    EXPECT_EQ(events, (std::vector<std::string>{"cover click", "picture click"}));
}
