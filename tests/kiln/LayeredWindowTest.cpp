// Shaped, colour-keyed and per-pixel-alpha windows on the X display, checked by reading the
// screen back. Wine without a compositor shows partial alpha as opaque colour bytes, so soft
// edges show the premultiplied bytes that were pushed.
#include "kiln/widget/Source/Flicker.h"
#include "kiln/widget/Source/LayeredWindow.h"
#include "kiln/widget/Source/TShapedForm.h"

#include "component/ExeFolder.h"
#include "gfx/PngReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Colour of the backdrop; every check that a pixel shows what lies below expects exactly this
// value.
constexpr COLORREF kBelow = RGB(0, 160, 0);
// The key colour: the skins paint it where they should be see-through, and the maker takes it from
// the skin.
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Drains the thread's queue so pending paints and style changes are handled before the screen is
// read back.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Reads from the whole-screen DC, so it sees whichever window is on top at that point, not only
// the test's own.
COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The X server shows a change a little after the call that made it: read until the expected
// colour shows or a generous bound passes, and report what was last seen.
COLORREF ScreenPixelOnceSettled(int x, int y, COLORREF expected) {
    // CLR_INVALID differs from any RGB value, so the loop reads at least once.
    COLORREF seen = CLR_INVALID;
    // At most 100 reads with 20 ms sleeps between them, about two seconds before the last colour
    // seen is returned.
    for (int i = 0; i < 100 && seen != expected; ++i) {
        Pump();
        seen = ScreenPixel(x, y);
        if (seen != expected) Sleep(20);
    }
    return seen;
}

// A plain window in one colour that lies under the windows tested.
class Backdrop : public TForm {
public:
    // At the screen origin and 500 by 400, it covers every screen point where the tests expect
    // kBelow, such as (348, 382).
    Backdrop() : TForm("VantorTestBackdrop") {
        BorderStyle = TFormBorderStyle::bsNone;
        Color = kBelow;
        Left = 0;
        Top = 0;
        ClientWidth = 500;
        ClientHeight = 400;
        // The handle must exist before it can be shown and painted.
        CreateHandle();
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(Handle());
    }
};

class TestForm : public TForm {
public:
    explicit TestForm(const char* name) : TForm(name) { BorderStyle = TFormBorderStyle::bsNone; }
    // Counts WM_STYLECHANGED for GWL_EXSTYLE only, so tests can check that the layered style is
    // rewritten only when it really changes.
    int exStyleChanges = 0;
    // The hit-test code of each non-client left press; a drag on the skin is expected to arrive as
    // HTCAPTION.
    std::vector<WPARAM> captionPresses;

protected:
    // Returning false hands the message on to the base; returning true ends it with result.
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (msg == WM_STYLECHANGED && wParam == static_cast<WPARAM>(GWL_EXSTYLE)) ++exStyleChanges;
        if (msg == WM_NCLBUTTONDOWN) {
            captionPresses.push_back(wParam);  // handled here, so no modal move loop starts
            result = 0;
            return true;
        }
        return false;
    }
};

// The settings dialog in small: an opaque body with a magenta (key) margin.
class SkinnedForm : public TestForm {
public:
    // Skin of 60 by 40: magenta everywhere, then a red body from (10, 10) to (50, 30), which
    // leaves a 10-pixel key margin.
    SkinnedForm() : TestForm("VantorTestSkinnedForm"), Background(this) {
        TBitmap& skin = Background.Picture.Bitmap;
        skin.SetSize(60, 40);
        skin.Canvas().Brush.Color = kMagenta;
        skin.Canvas().FillRect(RECT{0, 0, 60, 40});
        skin.Canvas().Brush.Color = RGB(200, 30, 30);
        skin.Canvas().FillRect(RECT{10, 10, 50, 30});
        // Once attached, the tests expect the form sized to the skin, its Color set to the key and
        // WS_EX_LAYERED set.
        maker.Attach(&Background);
        // The eliminator handles WM_ERASEBKGND for the form, as the FlickerEliminator test checks.
        flicker.Attach(this);
    }
    // Declared before maker and flicker, so it is destroyed after both of them, since members are
    // destroyed in reverse order.
    TImage Background;
    kiln::TLayeredFormMaker maker;
    kiln::FlickerEliminator flicker;
};

// Topmost keeps the test window above the backdrop; SWP_SHOWWINDOW shows it, and UpdateWindow
// paints it at once.
void Place(TForm& form, int x, int y) {
    SetWindowPos(form.Handle(), HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(form.Handle());
}

void FillPerPixel(TBitmap& bitmap) {
    // Left half opaque blue, right half fully transparent, one soft red column between.
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(40, 30);
    for (int y = 0; y < 30; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = row + x * 4;
            if (x < 20) {
                // Bytes are in BGRA order, so this pixel is RGB(10, 40, 220), the colour the tests
                // expect over the blue half.
                p[0] = 220, p[1] = 40, p[2] = 10, p[3] = 255;
            } else if (x == 20) {
                // Straight alpha: the colour bytes are not multiplied by the alpha of 128 here.
                p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 128;
            } else {
                p[0] = 0, p[1] = 0, p[2] = 0, p[3] = 0;
            }
        }
    }
}

}  // namespace

// Screen (130, 120) is skin (30, 20) inside the red body; (103, 103) and (155, 135) are skin (3,
// 3) and (55, 35) in the magenta margin.
TEST(TLayeredFormMaker, KeyColourShowsWhatLiesBelow) {
    Backdrop backdrop;
    SkinnedForm form;
    EXPECT_TRUE(form.maker.IsAttached());
    EXPECT_EQ(form.maker.GetTransparentColor(), kMagenta) << "the skin's bottom-left pixel";
    EXPECT_EQ(form.Color, kMagenta) << "the form's own background is keyed out too";
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
    // The key colour takes effect only on a layered window.
    EXPECT_NE(GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    Place(form, 100, 100);
    EXPECT_EQ(ScreenPixelOnceSettled(130, 120, RGB(200, 30, 30)), RGB(200, 30, 30)) << "opaque skin";
    EXPECT_EQ(ScreenPixelOnceSettled(103, 103, kBelow), kBelow) << "key colour";
    EXPECT_EQ(ScreenPixelOnceSettled(155, 135, kBelow), kBelow) << "key colour";
}

// Unchanged settings, and changes of opacity alone, must not write GWL_EXSTYLE again; only Detach,
// which clears the layered and transparent bits, adds one change.
TEST(TLayeredFormMaker, ApplyingTheSameSettingsWritesTheStyleOnce) {
    SkinnedForm form;
    const int before = form.exStyleChanges;
    form.maker.Update();
    form.maker.Update();
    EXPECT_EQ(form.exStyleChanges, before);
    form.maker.SetAlphaEnabled(true);
    form.maker.SetAlpha(0);
    form.maker.Update();
    EXPECT_EQ(form.exStyleChanges, before) << "opacity changes keep the layered style";
    form.maker.Detach(&form);
    EXPECT_EQ(GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE) & (WS_EX_LAYERED | WS_EX_TRANSPARENT), 0);
    EXPECT_EQ(form.exStyleChanges, before + 1);
}

// A left press on the image is turned into a caption press, which moves the window, while every
// press still reaches the handler installed before the maker.
TEST(TNormalDrag, LeftButtonOnTheSkinPressesTheCaptionOthersReachThePreviousHandler) {
    std::vector<TMouseButton> previous;
    // The image's own handler is installed before the maker attaches; the drag chains it.
    TestForm plain("VantorTestDragForm");
    TImage image(&plain);
    image.Picture.Bitmap.SetSize(30, 30);
    // Set before Attach, so the maker finds it in place and must chain to it rather than replace
    // it.
    image.OnMouseDown = [&](TControl*, TMouseButton button, TShiftState, int, int) { previous.push_back(button); };
    kiln::TLayeredFormMaker maker;
    ASSERT_TRUE(maker.Attach(&image));
    struct Case { UINT down, up; TMouseButton button; bool caption; };
    const Case cases[] = {{WM_LBUTTONDOWN, WM_LBUTTONUP, TMouseButton::mbLeft, true},
                          {WM_RBUTTONDOWN, WM_RBUTTONUP, TMouseButton::mbRight, false}};
    for (const Case& c : cases) {
        plain.captionPresses.clear();
        previous.clear();
        // SendMessageA calls the window procedure directly, so everything it triggers is done
        // before the next line runs.
        SendMessageA(plain.Handle(), c.down, 0, MAKELPARAM(5, 5));
        SendMessageA(plain.Handle(), c.up, 0, MAKELPARAM(5, 5));
        // A right press must not start a caption drag.
        EXPECT_EQ(plain.captionPresses, c.caption ? std::vector<WPARAM>{HTCAPTION} : std::vector<WPARAM>{});
        EXPECT_EQ(previous, std::vector<TMouseButton>{c.button});
    }
}

TEST(FlickerEliminator, BackgroundIsNeverErasedAndDetachRestores) {
    SkinnedForm form;
    TBitmap probe;
    probe.SetSize(4, 4);
    probe.Canvas().Brush.Color = RGB(1, 2, 3);
    probe.Canvas().FillRect(RECT{0, 0, 4, 4});
    // DC of the probe bitmap, filled with RGB(1, 2, 3), whose first byte is the blue value 3.
    HDC dc = probe.Canvas().Handle();
    // A return of 1 tells Windows the background was handled even though nothing was painted.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    EXPECT_EQ(probe.ScanLine(0)[0], 3) << "not erased";
    form.flicker.Detach();
    SendMessageA(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Canvas().Handle()), 0);
    // After Detach the form's own erase paints magenta, whose blue byte is 255.
    EXPECT_EQ(probe.ScanLine(0)[0], 255) << "the form's own erase paints its (magenta) colour again";
}

// Each block runs in a child process that must fail an assertion whose text matches the regular
// expression; the parentheses are escaped for it.
TEST(ShapedFormDeathTest, SecondAttachIsRejected) {
    EXPECT_DEATH(
        {
            SkinnedForm form;
            form.maker.Attach(&form.Background);
        },
        "!IsAttached\\(\\)");
    EXPECT_DEATH(
        {
            SkinnedForm form;
            form.flicker.Attach(&form);
        },
        "m_control == NULL");
    EXPECT_DEATH(
        {
            SkinnedForm form;
            kiln::TNormalDrag drag;
            drag.Attach(&form, &form.Background);
            drag.Attach(&form, &form.Background);
        },
        "!IsAttached\\(\\)");
}

// With no image there is nothing to take the skin from, so Attach fails and leaves the maker
// unattached.
TEST(TShapedFormMaker, AttachNeedsAnImage) {
    kiln::TLayeredFormMaker maker;
    EXPECT_FALSE(maker.Attach(nullptr));
    EXPECT_FALSE(maker.IsAttached());
}

class PerPixelForm : public TestForm {
public:
    // The handle is made up front so Apply can work on a window that already exists.
    PerPixelForm() : TestForm("VantorTestPerPixelForm") { CreateHandle(); }
    kiln::TPerPixelLayeredWindowMaker maker;
};

TEST(TPerPixelLayeredWindowMaker, AlphaZeroShowsBelowOpaqueShowsTheImageAndMovesStay) {
    Backdrop backdrop;
    PerPixelForm form;
    TBitmap skin;
    FillPerPixel(skin);
    form.maker.SetUsePerPixelAlpha(true);
    // Place comes first; Apply is then expected to keep the window's position and size it to the
    // bitmap.
    Place(form, 200, 150);
    ASSERT_TRUE(form.maker.Apply(&form, skin));
    // Screen (205, 160) is bitmap (5, 10) in the opaque half, (230, 160) is x 30 in the clear
    // part, and (220, 160) is the soft column x 20.
    EXPECT_EQ(ScreenPixelOnceSettled(205, 160, RGB(10, 40, 220)), RGB(10, 40, 220)) << "opaque pixel";
    EXPECT_EQ(ScreenPixelOnceSettled(230, 160, kBelow), kBelow) << "alpha 0";
    // Soft edge: straight (255, 0, 0) at alpha 128 was pushed as premultiplied (128, 0, 0).
    EXPECT_EQ(ScreenPixelOnceSettled(220, 160, RGB(128, 0, 0)), RGB(128, 0, 0)) << "premultiplied soft edge";
    // Byte 2 of pixel 20 in row 5 is the red value; it is still 255, so Apply premultiplied a copy
    // and left the skin unchanged.
    EXPECT_EQ(skin.ScanLine(5)[20 * 4 + 2], 255) << "the skin itself stays straight";

    // Moved with no z-order change; the second Apply must keep this new place instead of restoring
    // the old one.
    SetWindowPos(form.Handle(), nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(form.maker.Apply(&form, skin));
    RECT rect;
    GetWindowRect(form.Handle(), &rect);
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 250);
    // Width 40 is FillPerPixel's bitmap width.
    EXPECT_EQ(rect.right - rect.left, 40) << "the window takes the bitmap's size";
    EXPECT_EQ(ScreenPixelOnceSettled(305, 260, RGB(10, 40, 220)), RGB(10, 40, 220)) << "at the new place";
    EXPECT_EQ(ScreenPixelOnceSettled(205, 160, kBelow), kBelow) << "gone from the old place";
}

TEST(TPerPixelLayeredWindowMaker, Without32BitsOrConstantAlphaTheLayeringIsRemoved) {
    PerPixelForm form;
    TBitmap skin;
    FillPerPixel(skin);
    form.maker.SetUsePerPixelAlpha(true);
    form.maker.SetClickThrough(true);
    // Click-through adds WS_EX_TRANSPARENT, so mouse input passes to the windows below.
    form.maker.Apply(&form, skin);
    const LONG_PTR layered = GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE);
    EXPECT_NE(layered & WS_EX_LAYERED, 0);
    EXPECT_NE(layered & WS_EX_TRANSPARENT, 0);
    const int changes = form.exStyleChanges;
    form.maker.Apply(&form, skin);
    EXPECT_EQ(form.exStyleChanges, changes) << "same settings: the style is written once";

    // A 24-bit bitmap has no alpha channel, so Apply fails and takes away WS_EX_LAYERED, while
    // WS_EX_TRANSPARENT keeps following SetClickThrough.
    skin.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_FALSE(form.maker.Apply(&form, skin));
    const LONG_PTR removed = GetWindowLongPtrA(form.Handle(), GWL_EXSTYLE);
    EXPECT_EQ(removed & WS_EX_LAYERED, 0);
    EXPECT_NE(removed & WS_EX_TRANSPARENT, 0) << "click-through stays as set";
}

TEST(PremultipliedCopy, ColoursTimesAlphaInACopy) {
    TBitmap skin;
    FillPerPixel(skin);
    // UniqueGdiObject owns the new bitmap and deletes it when it goes out of scope.
    UniqueGdiObject copy = kiln::PremultipliedCopy(skin.Handle());
    ASSERT_TRUE(copy);
    DIBSECTION section = {};
    // On a DIB section GetObjectA fills in the whole DIBSECTION, including the pointer to its
    // pixel bytes.
    ASSERT_NE(GetObjectA(copy.get(), sizeof(section), &section), 0);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    const int stride = section.dsBm.bmWidthBytes;
    struct Case { int x; uint8_t bgra[4]; };
    // Soft column: red 255 times 128 / 255 gives 128, with alpha kept at 128; the opaque pixel is
    // unchanged and the clear one stays all zero.
    const Case cases[] = {{0, {220, 40, 10, 255}}, {20, {0, 0, 128, 128}}, {30, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        // Row 7 at its stride, then 4 bytes per pixel across.
        const uint8_t* p = bits + 7 * stride + c.x * 4;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.bgra[i]) << "x " << c.x << " byte " << i;
    }
}

// A per-pixel window over the backdrop showing the test skin at a constant opacity, as a fade does.
struct FadingWindow {
    FadingWindow() {
        FillPerPixel(skin);
        form.maker.SetUsePerPixelAlpha(true);
        // A constant opacity applied on top of the per-pixel alpha, as each fade step does.
        form.maker.SetUseConstantAlpha(true);
        Place(form, 200, 150);
    }
    Backdrop backdrop;
    PerPixelForm form;
    TBitmap skin;
};

TEST(TPerPixelLayeredWindowMaker, FadeStepsKeepPerPixelTransparency) {
    FadingWindow window;
    PerPixelForm& form = window.form;
    TBitmap& skin = window.skin;
    // Alpha-0 pixels must stay clear at every opacity, including 0 and 255.
    for (int alpha : {0, 120, 255}) {
        form.maker.SetAlpha(static_cast<uint8_t>(alpha));
        ASSERT_TRUE(form.maker.Apply(&form, skin)) << alpha;
        EXPECT_EQ(ScreenPixelOnceSettled(230, 160, kBelow), kBelow) << "alpha-0 pixels at opacity " << alpha;
    }
    // The loop ends at opacity 255, so the opaque half shows its full colour.
    EXPECT_EQ(ScreenPixelOnceSettled(205, 160, RGB(10, 40, 220)), RGB(10, 40, 220)) << "at full opacity";
}

// Between pushes the window keeps its premultiplied copy: a fade step pushes it again, while a
// bitmap that changed since is copied anew.
TEST(TPerPixelLayeredWindowMaker, ABitmapChangedSinceTheLastPushIsCopiedAnew) {
    FadingWindow window;
    PerPixelForm& form = window.form;
    TBitmap& skin = window.skin;
    ASSERT_TRUE(form.maker.Apply(&form, skin));
    EXPECT_EQ(ScreenPixelOnceSettled(205, 160, RGB(10, 40, 220)), RGB(10, 40, 220));
    // The opaque half gets BGR bytes (0, 200, 200), which show as RGB(200, 200, 0); alpha is left
    // as it was.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = skin.ScanLine(y) + x * 4;
            p[0] = 0, p[1] = 200, p[2] = 200;
        }
    // Marks the bitmap as changed, so the next Apply copies it again instead of pushing the copy
    // it kept.
    skin.Changed();
    ASSERT_TRUE(form.maker.Apply(&form, skin));
    EXPECT_EQ(ScreenPixelOnceSettled(205, 160, RGB(200, 200, 0)), RGB(200, 200, 0)) << "the changed pixels";
    EXPECT_EQ(ScreenPixelOnceSettled(230, 160, kBelow), kBelow) << "alpha 0 still cut out";
}

// The shipped skins, as the dialogs will show them.
class ShippedSkinForm : public TestForm {
public:
    ShippedSkinForm() : TestForm("VantorTestShippedSkin"), Background(this) {
        // The shipped skin is expected to be 329 by 373 with magenta at its rounded corners.
        Background.Picture.Bitmap.LoadFromFile(GetResourceFolder() + "setting_bg.bmp");
        maker.Attach(&Background);
    }
    TImage Background;
    kiln::TLayeredFormMaker maker;
};

TEST(ShippedSkins, SettingsDialogIsKeyedAtItsRoundedCorners) {
    Backdrop backdrop;
    ShippedSkinForm form;
    EXPECT_EQ(form.maker.GetTransparentColor(), kMagenta);
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 329);
    EXPECT_EQ(client.bottom, 373);
    Place(form, 20, 10);
    // Screen (20, 10) and (348, 382) are client (0, 0) and (328, 372), the first and last pixels
    // of the skin.
    EXPECT_EQ(ScreenPixelOnceSettled(20, 10, kBelow), kBelow) << "top-left corner";
    EXPECT_EQ(ScreenPixelOnceSettled(20 + 328, 10 + 372, kBelow), kBelow) << "bottom-right corner";
    // Read without waiting, because the reads before it already waited for the window to show.
    const COLORREF body = ScreenPixel(20 + 300, 10 + 200);
    EXPECT_NE(body, kBelow);
    EXPECT_NE(body, kMagenta);
}

TEST(ShippedSkins, StatusImageShowsOnlyWhereItIsOpaque) {
    Backdrop backdrop;
    PerPixelForm form;
    TBitmap skin;
    LoadPng(GetResourceFolder() + "turbo_mode.png", skin);
    ASSERT_FALSE(skin.Empty());
    form.maker.SetUsePerPixelAlpha(true);
    form.maker.SetClickThrough(true);
    Place(form, 120, 200);
    ASSERT_TRUE(form.maker.Apply(&form, skin));
    // Alpha byte of pixel 0 in row 0; a clear corner means the backdrop must show at the window's
    // origin.
    EXPECT_EQ(skin.ScanLine(0)[3], 0) << "the image's corner is clear";
    EXPECT_EQ(ScreenPixelOnceSettled(120, 200, kBelow), kBelow);
    const uint8_t* centre = skin.ScanLine(skin.Height() / 2) + (skin.Width() / 2) * 4;
    ASSERT_EQ(centre[3], 255);
    // An opaque pixel shows its bytes unchanged, so the BGR bytes give the expected colour.
    const COLORREF expected = RGB(centre[2], centre[1], centre[0]);
    EXPECT_EQ(ScreenPixelOnceSettled(120 + skin.Width() / 2, 200 + skin.Height() / 2, expected), expected);
}
