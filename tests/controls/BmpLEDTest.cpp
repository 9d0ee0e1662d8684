// The display of the skinned controls: state bitmaps, the figure's own copy, the image it draws
// on, and the preconditions of the family.
#include "component/Form.h"
#include "kiln/Component/Source/TBmpLEDCtrl.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 230);
// The colour that growing the image fills with.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The size is set first, so FillRect covers the whole new bitmap.
void Fill(TBitmap& bitmap, int width, int height, COLORREF colour) {
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FillRect(RECT{0, 0, width, height});
}

// Reads the control's own canvas rather than the screen, so the host never has to be shown.
COLORREF PixelOf(TCanvas& canvas, int x, int y) { return GetPixel(canvas.Handle(), x, y); }

class HostForm : public TForm {
public:
    HostForm() : TForm("VantorTestLedHost") {}
};

struct Display : ::testing::Test {
    HostForm host;
    // Declared after host, so host is built first and destroyed after the control.
    kiln::TBmpLEDCtrl led{&host, 3};
};

}  // namespace

TEST_F(Display, StartsInStateZeroWithNothingDrawn) {
    EXPECT_EQ(led.StateCount(), 3);
    EXPECT_EQ(led.State(), 0);
    EXPECT_EQ(led.Width(), 0);
    EXPECT_EQ(led.Height(), 0);
    EXPECT_EQ(led.Left(), 0);
    EXPECT_EQ(led.Top(), 0);
}

TEST_F(Display, AnUnchangedStateDrawsNothingAndRedrawDraws) {
    led.Resize(10, 10);
    Fill(led.Bitmap(0), 10, 10, kRed);
    Fill(led.Bitmap(1), 10, 10, kGreen);
    led.SetState(1);
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kGreen);
    // Something else paints over the picture; asking for the state shown repaints nothing.
    led.Canvas().Brush.Color = kBlue;
    led.Canvas().FillRect(RECT{0, 0, 10, 10});
    led.SetState(1);
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kBlue);
    // Redraw paints the current state again whether or not it changed.
    led.Redraw();
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kGreen);
}

TEST_F(Display, AChangedBitmapShowsAtOnceOnlyWhenItIsTheCurrentState) {
    led.Resize(10, 10);
    // No SetState call is needed, because state 0 is already current.
    Fill(led.Bitmap(0), 10, 10, kRed);
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kRed) << "state 0 is current";
    Fill(led.Bitmap(2), 10, 10, kGreen);
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kRed) << "state 2 is not shown";
    led.SetState(2);
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kGreen);
}

TEST_F(Display, AnEmptyBitmapKeepsThePreviousPictureAndGrowingFillsWhite) {
    led.Resize(10, 10);
    Fill(led.Bitmap(0), 10, 10, kRed);
    // State 1's bitmap was never filled.
    led.SetState(1);  // empty
    EXPECT_EQ(PixelOf(led.Canvas(), 5, 5), kRed);
    // Growing from 10 by 10 to 20 by 15 keeps the old picture in the top-left 10 by 10; the probes
    // below cover the area added to the right, the area added below, and the corner.
    led.Resize(20, 15);
    EXPECT_EQ(led.Width(), 20);
    EXPECT_EQ(led.Height(), 15);
    struct Probe { int x, y; COLORREF colour; };
    for (const Probe& p : {Probe{5, 5, kRed}, Probe{15, 5, kWhite}, Probe{5, 12, kWhite}, Probe{15, 12, kWhite}})
        EXPECT_EQ(PixelOf(led.Canvas(), p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(Display, ABitmapLargerThanTheImageIsClipped) {
    led.Resize(10, 10);
    TBitmap big;
    Fill(big, 30, 30, kGreen);
    big.Canvas().Brush.Color = kBlue;
    big.Canvas().FillRect(RECT{0, 0, 5, 5});
    // State 0 is current, so the 30 by 30 bitmap is drawn from the origin and cut to the 10 by 10
    // image: (2,2) falls on its blue corner and (8,8) on the green.
    led.SetBitmap(big, 0);
    EXPECT_EQ(led.Width(), 10) << "the image keeps its size";
    EXPECT_EQ(PixelOf(led.Canvas(), 2, 2), kBlue);
    EXPECT_EQ(PixelOf(led.Canvas(), 8, 8), kGreen);
}

TEST_F(Display, TransparentColourIsStoredAsRgbAndShapesTheRegion) {
    // A system colour is resolved to its RGB value when it is set.
    led.SetTransparentColor(clBtnFace);
    EXPECT_EQ(led.GetTransparentColor(), GetSysColor(COLOR_BTNFACE));
    led.SetTransparentColor(0x12FF00FF);
    EXPECT_EQ(led.GetTransparentColor(), 0x00FF00FFu) << "top byte cleared";
    TBitmap& shape = led.Bitmap(0);
    Fill(shape, 8, 8, kRed);
    shape.Canvas().Brush.Color = RGB(255, 0, 255);
    // The 2 by 2 corner gets the transparent colour set above, 0x00FF00FF, which equals RGB(255,
    // 0, 255).
    shape.Canvas().FillRect(RECT{0, 0, 2, 2});
    // The format is changed after painting, so the check below can show that MakeRegion left it
    // unchanged.
    shape.SetPixelFormat(TPixelFormat::pf32bit);
    kiln::WinRegion region;
    led.MakeRegion(region, 0);
    EXPECT_FALSE(PtInRegion(region.Handle(), 1, 1)) << "transparent corner";
    EXPECT_TRUE(PtInRegion(region.Handle(), 4, 4));
    EXPECT_EQ(shape.PixelFormat(), TPixelFormat::pf32bit) << "the walk ran on a copy";
    led.SetTransparent(true);
    EXPECT_TRUE(led.GetTransparent());
}

namespace {

// A painter that keeps the colour of the first pixel of every bitmap it is asked to draw.
struct RecordingPainter {
    std::vector<COLORREF> drawn;
    void DrawBitmap(int, int, TBitmap& bitmap) { drawn.push_back(GetPixel(bitmap.Canvas().Handle(), 0, 0)); }
    void FillBackground(const RECT&) {}
};

}  // namespace

TEST(TBitmapFigure, DrawsItsOwnCopyUntilGivenTheBitmapAgain) {
    RecordingPainter painter;
    kiln::TBitmapFigure<RecordingPainter> figure(&painter);
    figure.Draw();
    EXPECT_TRUE(painter.drawn.empty()) << "no bitmap yet";
    TBitmap source;
    Fill(source, 4, 4, kRed);
    // The figure keeps its own copy, so refilling source green leaves the next Draw red until
    // SetBitmap is called again.
    figure.SetBitmap(source);
    Fill(source, 4, 4, kGreen);
    figure.Draw();
    figure.SetBitmap(source);
    figure.Draw();
    EXPECT_EQ(painter.drawn, (std::vector<COLORREF>{kRed, kGreen}));
    // MoveBy is relative to the starting point (0,0); the width comes from the 4 by 4 bitmap.
    figure.MoveBy(3, -2);
    EXPECT_EQ(figure.X(), 3);
    EXPECT_EQ(figure.Y(), -2);
    EXPECT_EQ(figure.Width(), 4);
}

// EXPECT_DEATH matches its second argument as a regular expression, hence the escaped parentheses.
TEST(BmpLEDDeathTest, PreconditionsNameTheirExpressions) {
    HostForm host;
    EXPECT_DEATH(kiln::TBmpLEDCtrl(&host, 0), "stateCount > 0");
    // With 2 states, index 2 is one past the end.
    EXPECT_DEATH(kiln::TBmpLEDCtrl(&host, 2).Bitmap(2), "index < \\(int\\) m_bitmaps.size\\(\\)");
    EXPECT_DEATH(kiln::TBmpLEDCtrl(&host, 2).SetState(2), "state >= 0 && state < StateCount\\(\\)");
    EXPECT_DEATH(kiln::TBitmapFigure<RecordingPainter>(nullptr).Draw(), "m_painterPtr");
    using Helper = kiln::detail::BitmapLEDHelper<kiln::TBitmapFigure<RecordingPainter>, std::vector<TBitmap*>>;
    std::vector<TBitmap*> none;
    // An empty bitmap list makes state 0 out of range.
    EXPECT_DEATH(Helper(kiln::TBitmapFigure<RecordingPainter>(nullptr), &none).Refresh(),
                 "m_state >= 0 && m_state < StateCount\\(\\)");
    EXPECT_DEATH(Helper(kiln::TBitmapFigure<RecordingPainter>(nullptr), nullptr).StateCount(), "m_pBitmaps");
}
