// A transparent control's shape, checked with real clicks on the display, and a thousand
// create/show/destroy cycles of every control that must leave no GDI object or window behind.
#include "ControlTestSupport.h"
#include "component/Image.h"
#include "component/Panel.h"
#include "controls/VdButton.h"
#include "controls/VdButtonTx.h"
#include "controls/VdCheckBox.h"
#include "controls/VdRadioButton.h"
#include "support/GuiObjects.h"

#include <gtest/gtest.h>

using namespace controltest;
using namespace realinput;

namespace {

// The image colour, the transparent key and the face colour; the rows below compare screen pixels
// against them.
constexpr COLORREF kBelow = RGB(0, 150, 0);
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kDisc = RGB(220, 30, 30);

// A red face whose 10 x 10 corners have the key colour, the bottom-left one included.
void Disc(TBitmap& bitmap) {
    Fill(bitmap, 40, 40, kDisc);
    bitmap.Canvas().Brush.Color = kKey;
    // The rects exclude their right and bottom edges, so 30 to 40 covers the last ten columns or
    // rows.
    for (const RECT& corner : {RECT{0, 0, 10, 10}, RECT{30, 0, 40, 10}, RECT{0, 30, 10, 40}, RECT{30, 30, 40, 40}})
        bitmap.Canvas().FillRect(corner);
}

}  // namespace

// The button's 40 x 40 face sits at form point 100,50 over a 320 x 160 image. The rows click at
// face points 2,2 and 37,38, both corners, and at 20,20, the middle. With transparency on, corner
// clicks go to the image; with it off, the corner shows kKey and belongs to the button.
TEST(TransparentControl, ClicksOnItsCornersReachWhatLiesBelow) {
    TestForm& form = ShownForm();
    TImage below(&form);
    Fill(below.Picture.Bitmap, 320, 160, kBelow);
    below.SetAutoSize(true);
    std::vector<std::string> clicks;
    below.OnClick = [&](TControl*) { clicks.push_back("below"); };
    VdButton button(&form);
    TBitmap disc;
    Disc(disc);
    button.Appearance().SetRaisedBmp(&disc);
    button.SetBounds(100, 50, 0, 0);
    button.OnClick = [&](TControl*) { clicks.push_back("button"); };
    EXPECT_EQ(button.GetTransparentColor(), kKey) << "taken from the raised bitmap's bottom-left pixel";
    struct Row { bool transparent; int x, y; const char* clicked; COLORREF seen; };
    const Row rows[] = {
        {true, 102, 52, "below", kBelow},
        {true, 120, 70, "button", kDisc},
        {true, 137, 88, "below", kBelow},
        {false, 102, 52, "button", kKey},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y) + (row.transparent ? " transparent" : ""));
        button.SetTransparent(row.transparent);
        // Waits until the expected colour is on screen before clicking, so the click meets the new
        // transparency setting.
        EXPECT_EQ(ScreenPixelOnceSettled(TestForm::X(row.x), TestForm::Y(row.y), row.seen), row.seen);
        clicks.clear();
        ClickAt(TestForm::X(row.x), TestForm::Y(row.y));
        EXPECT_TRUE(PumpUntil([&] { return !clicks.empty(); }));
        Settle();
        EXPECT_EQ(clicks, std::vector<std::string>{row.clicked});
        // HitTest takes control-relative coordinates and must agree with which control received
        // the click.
        EXPECT_EQ(button.HitTest(row.x - 100, row.y - 50), std::string(row.clicked) == "button");
    }
    MouseTo(TestForm::X(300), TestForm::Y(150));
    Settle();
}

// Checks the counters themselves. Three solid brushes add three GDI objects and the two nested
// panels add two user objects, and all are gone once the block's objects are destroyed.
TEST(GuiObjectCounts, SeeObjectsAndWindowsComeAndGo) {
    TestForm form;  // the thread's first window brings the system's own helper windows
    const DWORD gdi = guiobjects::GdiObjects();
    const DWORD user = guiobjects::UserObjects();
    {
        UniqueGdiObject brushes[3] = {UniqueGdiObject(CreateSolidBrush(1)), UniqueGdiObject(CreateSolidBrush(2)),
                                      UniqueGdiObject(CreateSolidBrush(3))};
        TPanel panel(&form);
        TPanel inner(&panel);
        EXPECT_EQ(guiobjects::GdiObjects(), gdi + 3);
        EXPECT_EQ(guiobjects::UserObjects(), user + 2);
    }
    EXPECT_EQ(guiobjects::GdiObjects(), gdi);
    EXPECT_EQ(guiobjects::UserObjects(), user);
}

namespace {

// Every control of the kit with everything that makes a handle: bitmaps in all states, a region,
// a caption, a hint, a panel, painted on the display.
void CreateShowDestroy(TestForm& form, TBitmap& face, TBitmap& disc) {
    // Every object here is local, so returning from the function destroys them all in reverse
    // order.
    TPanel panel(&form);
    panel.SetBounds(10, 10, 150, 100);
    VdButtonTx apply(&form);
    for (int look = 0; look < kLooksPerGroup; ++look) apply.Appearance().SetBitmap(&face, look);
    apply.SetBounds(180, 20, 0, 0);
    apply.SetText("Apply");
    apply.SetHint("Stores the settings");
    apply.SetShowHint(true);
    apply.Cursor = TCursor::crHandPoint;
    VdButton close(&panel);
    close.Appearance().SetRaisedBmp(&disc);
    close.SetTransparent(true);
    VdCheckBox box(&form);
    box.SetAllowGrayed(true);
    for (int index = 0; index < box.StateCount(); ++index) box.SetStateBitmap(&face, index);
    box.SetBounds(180, 60, 0, 0);
    box.Click();
    VdRadioButton radio(&panel);
    for (int index = 0; index < radio.StateCount(); ++index) radio.SetStateBitmap(&disc, index);
    radio.SetBounds(60, 10, 0, 0);
    radio.SetChecked(true);
    apply.ShowSunken();
    apply.SetEnabled(false);
    // Paints the form and every child now, so handles made only while painting are created within
    // the cycle.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

}  // namespace

TEST(ControlKit, AThousandCreateShowDestroyCyclesLeakNothing) {
    TestForm& form = ShownForm();
    TBitmap face;
    Fill(face, 78, 21, RGB(60, 60, 70));
    TBitmap disc;
    Disc(disc);
    CreateShowDestroy(form, face, disc);  // classes registered, fonts made once
    Pump();
    // The baseline is taken after the warm-up cycle. After 1000 more cycles, both counts must
    // match it exactly.
    const DWORD gdi = guiobjects::GdiObjects();
    const DWORD user = guiobjects::UserObjects();
    for (int cycle = 0; cycle < 1000; ++cycle) CreateShowDestroy(form, face, disc);
    Pump();
    EXPECT_EQ(guiobjects::GdiObjects(), gdi);
    EXPECT_EQ(guiobjects::UserObjects(), user);
}
