// Text layouts and the bitmap operations the forms blend their skins with.
#include "kiln/widget/layout/source/TLayout.h"

#include <gtest/gtest.h>

namespace {

void Fill(TBitmap& bitmap, TColor colour) {
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FillRect(RECT{0, 0, bitmap.Width(), bitmap.Height()});
}

// Takes 4 bytes per pixel for 32-bit bitmaps and 3 for anything else.
const uint8_t* Px(TBitmap& bitmap, int x, int y) {
    return bitmap.ScanLine(y) + x * (bitmap.PixelFormat() == TPixelFormat::pf32bit ? 4 : 3);
}

// Stored bytes are BGR, so they are swapped back into RGB before comparing.
bool SameAsBackground(TBitmap& bitmap, int x, int y, COLORREF background) {
    const uint8_t* p = Px(bitmap, x, y);
    return RGB(p[2], p[1], p[0]) == background;
}

}  // namespace

TEST(CopyCanvasRect, TakesTheRectangleAsA24BitBitmap) {
    TBitmap source;
    source.SetPixelFormat(TPixelFormat::pf32bit);
    source.SetSize(10, 10);
    Fill(source, RGB(1, 1, 1));
    source.Canvas().Brush.Color = RGB(7, 8, 9);
    // The right and bottom edges of a RECT are exclusive, so only pixels (4, 5) to (5, 6) turn
    // RGB(7, 8, 9).
    source.Canvas().FillRect(RECT{4, 5, 6, 7});
    TBitmap copy;
    copy.SetPixelFormat(TPixelFormat::pf32bit);
    // Copy pixel (1, 1) is source (4, 5), inside the painted square; (0, 0) and (3, 3) are source
    // (3, 4) and (6, 7), outside it.
    kiln::CopyCanvasRect(source.Canvas(), copy, RECT{3, 4, 7, 8});
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.Height(), 4);
    // The copy was set to 32-bit beforehand, so CopyCanvasRect itself must make it 24-bit.
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(Px(copy, 1, 1)[0], 9);
    EXPECT_EQ(Px(copy, 0, 0)[0], 1);
    EXPECT_EQ(Px(copy, 3, 3)[0], 1);
}

TEST(AlphaBlendBitmap, BlendsOntoAnOpaqueBitmap) {
    TBitmap png;
    png.SetPixelFormat(TPixelFormat::pf32bit);
    png.SetSize(2, 1);
    uint8_t* row = png.ScanLine(0);
    // BGRA bytes: (0, 0, 255, 255) is opaque red and (0, 255, 0, 0) is green with alpha 0.
    const uint8_t pixels[] = {0, 0, 255, 255, 0, 255, 0, 0};  // opaque red, transparent green
    std::copy(std::begin(pixels), std::end(pixels), row);
    TBitmap under;
    under.SetSize(2, 1);
    Fill(under, RGB(0, 0, 200));
    kiln::AlphaBlendBitmap(png, under, 255);
    // The opaque red pixel replaces the blue below it: its red byte is 255 and its blue byte 0.
    EXPECT_EQ(Px(under, 0, 0)[2], 255);
    EXPECT_EQ(Px(under, 0, 0)[0], 0);
    EXPECT_EQ(Px(under, 1, 0)[0], 200) << "alpha 0 leaves the skin below";
}

TEST(BlendBitmap, CrossFadeEnds) {
    TBitmap oldLogo, frame;
    for (TBitmap* b : {&oldLogo, &frame}) {
        b->SetPixelFormat(TPixelFormat::pf32bit);
        b->SetSize(3, 3);
    }
    Fill(oldLogo, RGB(100, 100, 100));
    Fill(frame, RGB(10, 10, 10));
    // A factor of 0 leaves the frame as it was, and 255 gives the old logo in full.
    kiln::BlendBitmap(oldLogo, frame, 0);
    EXPECT_EQ(Px(frame, 1, 1)[0], 10);
    kiln::BlendBitmap(oldLogo, frame, 255);
    EXPECT_EQ(Px(frame, 1, 1)[0], 100);
}

class ShadedText : public ::testing::Test {
protected:
    void SetUp() override {
        canvasBitmap.SetSize(120, 40);
        Fill(canvasBitmap, kBackground);
        // A negative height asks for a character height of 20 pixels rather than a cell height.
        canvasBitmap.Canvas().Font.SetName("Arial");
        canvasBitmap.Canvas().Font.SetHeight(-20);
        canvasBitmap.Canvas().Font.SetStyle(fsBold);
        canvasBitmap.Canvas().Font.SetColor(clWhite);
    }
    static constexpr COLORREF kBackground = RGB(40, 120, 200);
    TBitmap canvasBitmap;
    const RECT rect = {10, 5, 110, 35};
};

TEST_F(ShadedText, ShadowDarkensAroundTheTextButNeverTheOuterTwoPixels) {
    kiln::TextLayoutPtr layout(new kiln::TShadedTextLayout());
    layout->DrawText(canvasBitmap.Canvas(), std::string("Turbo"), rect, DT_LEFT | DT_SINGLELINE);
    int darkened = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Pixels left of column 12, above row 7, from column 109 on or from row 34 down must
            // keep the background colour.
            const bool border = x < rect.left + 2 || x >= rect.right - 2 + 1 || y < rect.top + 2 || y >= rect.bottom - 2 + 1;
            const uint8_t* p = Px(canvasBitmap, x, y);
            // The background's bytes are blue 200, green 120 and red 40.
            if (p[0] < 200 && p[1] < 120 && p[2] < 40) ++darkened;  // darker than the background in every channel
            if (border) EXPECT_TRUE(SameAsBackground(canvasBitmap, x, y, kBackground)) << x << "," << y;
        }
    }
    EXPECT_GT(darkened, 20) << "a visible shadow";
}

TEST_F(ShadedText, EmptyCaptionDrawsNothing) {
    kiln::TextLayoutPtr layout(new kiln::TShadedTextLayout());
    layout->DrawText(canvasBitmap.Canvas(), std::string(), rect, DT_LEFT | DT_SINGLELINE);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_TRUE(SameAsBackground(canvasBitmap, x, y, kBackground)) << x << "," << y;
}

// The shared plain layout measures "Turbo" first, so the shaded sizes can be checked against it.
TEST_F(ShadedText, MeasureAddsRoomForTheShadowOnlyWhenShaded) {
    RECT plain = {0, 0, 200, 40};
    kiln::TTextLayout::Shared().MeasureText(canvasBitmap.Canvas(), std::string("Turbo"), plain, DT_LEFT | DT_SINGLELINE);
    kiln::TShadedTextLayout shaded;
    for (bool on : {true, false}) {
        shaded.SetShaded(on);
        RECT r = {10, 5, 200, 45};
        shaded.MeasureText(canvasBitmap.Canvas(), std::string("Turbo"), r, DT_LEFT | DT_SINGLELINE);
        // Shading adds 4 pixels in each direction, on top of the margin of 2; e.g. a plain width w
        // gives right = 10 + 2 + w + 4.
        const int extra = on ? 3 + 1 : 0;
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 5);
        EXPECT_EQ(r.right, 10 + 2 + plain.right + extra) << "shaded " << on;
        EXPECT_EQ(r.bottom, 5 + 2 + plain.bottom + extra) << "shaded " << on;
    }
}

TEST_F(ShadedText, UnshadedDrawsPlainTextInTheInnerRectangle) {
    kiln::TShadedTextLayout layout;
    layout.SetShaded(false);
    TBitmap expected;
    // Copies the background and the font, so both bitmaps start out the same.
    expected.Assign(canvasBitmap);
    expected.Canvas().Font = canvasBitmap.Canvas().Font;
    layout.DrawText(canvasBitmap.Canvas(), std::wstring(L"Turbo"), rect, DT_LEFT | DT_SINGLELINE);
    // Unshaded drawing into rect is expected to match plain drawing into rect shrunk by 2 on every
    // side.
    kiln::TTextLayout::Shared().DrawText(expected.Canvas(), std::wstring(L"Turbo"), RECT{12, 7, 108, 33},
                                         DT_LEFT | DT_SINGLELINE);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) ASSERT_EQ(Px(canvasBitmap, x, y)[1], Px(expected, x, y)[1]) << x << "," << y;
}

TEST(TOwnerDrawTextLayout, ColourByItemState) {
    struct Case { TOwnerDrawState state; TColor colour; };
    // State 0 and odFocused keep the font colour, odSelected gives highlight text, and grayed or
    // disabled give gray text, even when also selected.
    const Case cases[] = {{0, RGB(1, 2, 3)}, {odSelected, clHighlightText}, {odGrayed, clGrayText},
                          {odDisabled | odSelected, clGrayText}, {odFocused, RGB(1, 2, 3)}};
    for (const Case& c : cases) {
        TCanvas canvas;
        canvas.Font.SetColor(RGB(1, 2, 3));
        kiln::TOwnerDrawTextLayout::Shared().SetColorByState(canvas, c.state);
        EXPECT_EQ(canvas.Font.Color(), c.colour) << c.state;
    }
}

TEST(TFrameLayout, FillsWithTheCurrentBrush) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    bitmap.Canvas().Brush.Color = RGB(3, 4, 5);
    const RECT r = {1, 1, 3, 3};
    // The frame has no border, so its content rectangle is the rectangle itself.
    const RECT content = kiln::TFrameLayout::Shared().ContentRect(bitmap.Canvas(), r);
    EXPECT_TRUE(EqualRect(&r, &content));
    kiln::TFrameLayout::Shared().Draw(bitmap.Canvas(), r);
    // Pixel (2, 2) lies in the filled rectangle and gets blue byte 5; pixel (0, 0) lies outside it
    // and keeps its 0.
    EXPECT_EQ(Px(bitmap, 2, 2)[0], 5);
    EXPECT_EQ(Px(bitmap, 0, 0)[0], 0);
}
