// The warning dialog and the shadows in this process: where the dialog shows itself, what its
// colour keys let through on the screen, how its buttons hide it, and the settings shadow's
// preparation.
#include "SkinTestSupport.h"
#include "forms/VdMultiLang.h"

namespace {

using namespace skintest;

// Screen reads are compared against this exact colour. Where the dialog's skin has the magenta
// key, seeing it means the key let the window below show through.
constexpr COLORREF kBelow = RGB(20, 200, 40);

// A plain window in a known colour under the dialog's corner, so that what the keys let through
// can be told from the desktop.
class BelowForm : public TForm {
public:
    // The window is borderless and 420 x 320, so when it is placed at 0,0 it covers the dialog's
    // whole 329 x 238 area at 10,10. CreateHandle makes the window exist before ShownBelow
    // positions and shows it.
    BelowForm() : TForm("VantorSkinTestBelow") {
        BorderStyle = TFormBorderStyle::bsNone;
        Color = kBelow;
        ClientWidth = 420;
        ClientHeight = 320;
        CreateHandle();
    }
};

// The form is created only once and never freed. Each call moves it to 0,0 and shows it as a
// non-topmost window, so a topmost dialog shown afterwards stays above it. SWP_NOSIZE keeps the
// size set in the constructor.
BelowForm& ShownBelow() {
    static BelowForm* const below = new BelowForm();  // lives as long as the process
    SetWindowPos(below->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    return *below;
}

// GetWindowRect reports screen coordinates. If the call fails, the rectangle stays all zero.
RECT WindowRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

class WarningDialog : public ::testing::Test {
protected:
    // Every test leaves the dialog hidden, because the first test asserts that it starts
    // invisible. Settling afterwards lets the hide take effect before the next test runs.
    void TearDown() override {
        dialog.Hide();
        SettleApp();
    }
    // The comma expression runs MakeForms before g_PwrBtnChangeFrom is dereferenced, so the
    // reference is never bound to an unmade form. Every test shares the same dialog object.
    TPwrBtnChangeFrom& dialog = (MakeForms(), *g_PwrBtnChangeFrom);
};

TEST_F(WarningDialog, ShowTextPutsItTopMostAtTheCornerEvenAfterItWasMovedAndTheShadowFollows) {
    ASSERT_FALSE(dialog.Visible());
    // The dialog is moved while it is still hidden. The shadow's rectangle must follow it to
    // 400,300 even though neither window shows.
    SetWindowPos(dialog.Handle(), nullptr, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SettleApp();
    EXPECT_EQ(WindowRect(g_PwrBtnChangeShadow->Handle()).left, 400);
    EXPECT_EQ(WindowRect(g_PwrBtnChangeShadow->Handle()).top, 300);
    // The second text arrives while the first is still showing. ShowText must reposition and
    // recaption the dialog on every call, not just when it first appears.
    for (const char* text : {"first warning", "second warning, while the first shows"}) {
        dialog.ShowText(text);
        SettleApp();
        EXPECT_TRUE(dialog.Visible()) << text;
        const RECT rect = WindowRect(dialog.Handle());
        // The dialog always shows at the screen corner 10,10. The other tests use the same 10,10
        // and 329 x 238 area to turn dialog coordinates into screen coordinates.
        EXPECT_EQ(rect.left, 10) << text;
        EXPECT_EQ(rect.top, 10) << text;
        EXPECT_EQ(rect.right - rect.left, 329);
        EXPECT_EQ(rect.bottom - rect.top, 238);
        EXPECT_EQ(dialog.Message.Caption(), text);
        EXPECT_NE(GetWindowLongPtrA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
        // Moving the dialog away after each show makes the next ShowText bring it back. After the
        // loop, the dialog is left at 200,250 and the shadow at x 200.
        SetWindowPos(dialog.Handle(), nullptr, 200, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EXPECT_EQ(WindowRect(g_PwrBtnChangeShadow->Handle()).left, 200);
    // The shadow's position follows the dialog, but the shadow itself is not shown.
    EXPECT_FALSE(IsWindowVisible(g_PwrBtnChangeShadow->Handle()));
    EXPECT_EQ(GetWindow(g_PwrBtnChangeShadow->Handle(), GW_OWNER), dialog.Handle());
    const LONG_PTR exStyle = GetWindowLongPtrA(dialog.Handle(), GWL_EXSTYLE);
    // A tool window without WS_EX_APPWINDOW gets no taskbar button.
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);
    EXPECT_EQ(dialog.CloseButton.Hint(), kiln::VdMultiLang::Instance().Text("Close"));
}

TEST_F(WarningDialog, OkAndTheCloseButtonHideItUnderRealClicks) {
    // The two buttons have different types, so both are cast to their common base to fit one
    // initializer list.
    for (VdCustomControl* button : {static_cast<VdCustomControl*>(&dialog.OkButton), static_cast<VdCustomControl*>(&dialog.CloseButton)}) {
        dialog.ShowText("click to hide");
        // The dialog is made the foreground window so that the synthetic click reaches it and not
        // another window.
        SetForegroundWindow(dialog.Handle());
        SettleApp();
        ASSERT_TRUE(dialog.Visible());
        // The click lands on the button's centre in screen coordinates: the dialog's corner at 10,
        // plus the button's offset, plus half its size. For example, a button at left 100 with
        // width 60 is clicked at x 10+100+30 = 140.
        realinput::ClickAt(10 + button->Left() + button->Width() / 2, 10 + button->Top() + button->Height() / 2);
        // The expectation fails when PumpAppUntil returns false, that is, when the dialog is still
        // visible.
        EXPECT_TRUE(PumpAppUntil([&] { return !dialog.Visible(); })) << button->Name;
    }
}

TEST_F(WarningDialog, OnTheScreenTheKeysLetThroughAndOkIsItsPngOverTheDialogsOwnSkin) {
    // The window below is shown first, so the topmost dialog shown next lies over it.
    ShownBelow();
    dialog.ShowText("");
    SettleApp();
    TBitmap skin;
    LoadResourceBitmap("warning_bg.bmp", skin);
    // The screen is read over exactly the dialog's rectangle, so seen and skinPixels share the
    // same coordinates.
    const Pixels seen = ReadScreen(RECT{10, 10, 10 + 329, 10 + 238});
    const Pixels skinPixels = BitmapPixels(skin);
    int keyed = 0;
    for (int y = 0; y < 238; ++y)
        for (int x = 0; x < 329; ++x) {
            // Only pixels that are magenta in the skin are checked. ASSERT stops at the first
            // wrong pixel instead of reporting thousands.
            if (skinPixels.At(x, y) != RGB(255, 0, 255)) continue;
            ++keyed;
            ASSERT_EQ(seen.At(x, y), kBelow) << x << "," << y;
        }
    // At least one keyed pixel must exist, or the loop above checked nothing.
    EXPECT_GT(keyed, 0);

    // The close button's key colour never shows: its corners show the dialog (or what lies below).
    TBitmap close;
    close.LoadFromFile(GetResourceFolder() + "close_n.bmp");
    const Pixels closePixels = BitmapPixels(close);
    // The close button's key colour is taken from its bottom-left pixel.
    const COLORREF closeKey = closePixels.At(0, closePixels.height - 1);
    int cut = 0;
    for (int y = 0; y < closePixels.height; ++y)
        for (int x = 0; x < closePixels.width; ++x) {
            if (closePixels.At(x, y) != closeKey) continue;
            ++cut;
            // Each close-image pixel is mapped into dialog coordinates through the button's
            // position, which also indexes the screen read.
            const int dx = dialog.CloseButton.Left() + x, dy = dialog.CloseButton.Top() + y;
            // Where the close key lets through to a spot that is itself keyed in the skin, the
            // window below must show. Otherwise the skin's own pixel must show.
            const COLORREF under = skinPixels.At(dx, dy) == RGB(255, 0, 255) ? kBelow : skinPixels.At(dx, dy);
            ASSERT_EQ(seen.At(dx, dy), under) << x << "," << y;
        }
    EXPECT_GT(cut, 0);

    // OK: button_n.png over this dialog's skin at its place, apart from its caption in the middle.
    const Pixels expected = ExpectedSkin(skin, "button_n.png", dialog.OkButton.Left(), dialog.OkButton.Top());
    const Pixels ok = ReadScreen(RECT{10 + dialog.OkButton.Left(), 10 + dialog.OkButton.Top(),
                                      10 + dialog.OkButton.Left() + expected.width, 10 + dialog.OkButton.Top() + expected.height});
    // The caption area is left out of the comparison. It is a band 28 pixels wide around the
    // centre, inset 3 pixels at the top and bottom.
    const RECT caption = {expected.width / 2 - 14, 3, expected.width / 2 + 14, expected.height - 3};
    // Outside the caption, the screen must match the composed image exactly.
    EXPECT_EQ(Mismatches(ok, expected, &caption), 0);
    // The caption is there.
    EXPECT_GT(Mismatches(ok, expected), 0);
}

TEST(SettingShadow, PreparedBlackShapedByTheImageClickThroughAtTheDialogsPlace) {
    MakeForms();
    TSettingShadowForm& shadow = *g_SettingShadowForm;
    TBitmap& bitmap = shadow.Background.Picture.Bitmap;
    // The shadow's bitmap is 32-bit, so each pixel carries its own alpha.
    ASSERT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    TBitmap png;
    LoadPng(GetResourceFolder() + "bg_shadow01.png", png);
    ASSERT_EQ(bitmap.Width(), png.Width());
    ASSERT_EQ(bitmap.Height(), png.Height());
    const kiln::PixelSurface made = bitmap.Pixels(), source = png.Pixels();
    int wrong = 0, clear = 0;
    for (int y = 0; y < made.Height; ++y)
        for (int x = 0; x < made.Width; ++x) {
            const uint8_t* m = made.Pixel(x, y);
            const uint8_t* s = source.Pixel(x, y);
            // A source pixel with any nonzero alpha counts as opaque.
            const bool opaque = s[3] != 0;
            clear += !opaque;
            // Opaque pixels must turn black but keep the source alpha, for example (10,20,30,128)
            // becomes (0,0,0,128). Fully transparent pixels keep the source bytes unchanged.
            const bool right = m[3] == s[3] && (opaque ? m[0] == 0 && m[1] == 0 && m[2] == 0 : m[0] == s[0] && m[1] == s[1] && m[2] == s[2]);
            wrong += !right;
        }
    EXPECT_EQ(wrong, 0);
    // The image must have some fully transparent pixels, or the transparent branch above was never
    // checked.
    EXPECT_GT(clear, 0);
    const LONG_PTR exStyle = GetWindowLongPtrA(shadow.Handle(), GWL_EXSTYLE);
    // A window that is both layered and transparent lets mouse input pass through to what lies
    // beneath it.
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
    EXPECT_NE(exStyle & WS_EX_TRANSPARENT, 0);
    // The shadow is owned by the settings form.
    EXPECT_EQ(GetWindow(shadow.Handle(), GW_OWNER), g_SettingForm->Handle());
    EXPECT_FALSE(IsWindowVisible(shadow.Handle()));
    // It follows the dialog.
    SetWindowPos(g_SettingForm->Handle(), nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The shadow follows the settings form's move after the app settles, even while it is hidden.
    SettleApp();
    EXPECT_EQ(WindowRect(shadow.Handle()).left, 120);
    EXPECT_EQ(WindowRect(shadow.Handle()).top, 90);
}

}  // namespace
