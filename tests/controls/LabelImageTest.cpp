// The label with a shaded text and the image that blends its picture by alpha, on the display:
// what each paints over the form, read back from the screen.
#include "controls/VdImage.h"
#include "controls/VdLabel.h"
#include "ControlTestSupport.h"
#include "support/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using controltest::ShownForm;
using controltest::TestForm;

// Blue, green, red, alpha, everywhere.
void FillPicture(TBitmap& bitmap, TPixelFormat format, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(12, 12);
    // The pixels are written directly, with alpha only when a pixel has four bytes; Changed is
    // then called so the bitmap reports the new content.
    const kiln::PixelSurface s = bitmap.Pixels();
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            uint8_t* p = s.Pixel(x, y);
            p[0] = b, p[1] = g, p[2] = r;
            if (s.BytesPerPixel == 4) p[3] = a;
        }
    bitmap.Changed();
}

// Blends above over below by alpha and floors the result. The 1e-9 stops a value that should be
// whole from dropping one below it. With a 30 below, 0 above and alpha 96/255, the result is
// floor(18.7) = 18.
int Over(int below, int above, double alpha) { return int(std::floor(below * (1.0 - alpha) + alpha * above + 1e-9)); }

COLORREF Settled(int x, int y, COLORREF expected) { return realinput::ScreenPixelOnceSettled(x, y, expected); }

TEST(VdImage, PaintsItsPictureByAlphaOverWhatLiesBeneathOnlyWhenAskedAndOnlyFor32Bits) {
    TestForm& form = ShownForm();
    const COLORREF bg = controltest::kFormColour;
    struct Case {
        const char* what;
        TPixelFormat format;
        bool alphaChannel, alphaBlend;
        uint8_t alphaValue;
        COLORREF expected;
    };
    // The alpha that FillPicture writes into every pixel.
    const double a = 96 / 255.0;
    const Case cases[] = {
        {"24 bits ignore the alpha channel", TPixelFormat::pf24bit, true, false, 255, RGB(0, 100, 200)},
        {"32 bits without the alpha channel: as they are", TPixelFormat::pf32bit, false, false, 255, RGB(0, 100, 200)},
        {"32 bits by their alpha", TPixelFormat::pf32bit, true, false, 255,
         RGB(Over(GetRValue(bg), 0, a), Over(GetGValue(bg), 100, a), Over(GetBValue(bg), 200, a))},
        {"32 bits by their alpha, scaled by the alpha value", TPixelFormat::pf32bit, true, true, 128,
         RGB(Over(GetRValue(bg), 0, a * 128 / 255), Over(GetGValue(bg), 100, a * 128 / 255), Over(GetBValue(bg), 200, a * 128 / 255))},
    };
    for (const Case& c : cases) {
        VdImage image(&form);
        image.SetAutoSize(true);
        // The 12 by 12 picture puts the image at client (20,20) to (32,32), so (25,25) lies on it.
        image.SetBounds(20, 20, 0, 0);
        FillPicture(image.Picture.Bitmap, c.format, 200, 100, 0, 96);
        image.SetAlphaChannel(c.alphaChannel);
        image.SetAlphaBlend(c.alphaBlend);
        image.SetAlphaValue(c.alphaValue);
        EXPECT_EQ(image.Width(), 12) << c.what;
        const COLORREF seen = Settled(TestForm::X(25), TestForm::Y(25), c.expected);
        // Each channel may differ by one, to allow for the blend's rounding.
        EXPECT_LE(std::abs(GetRValue(seen) - GetRValue(c.expected)), 1) << c.what;
        EXPECT_LE(std::abs(GetGValue(seen) - GetGValue(c.expected)), 1) << c.what;
        EXPECT_LE(std::abs(GetBValue(seen) - GetBValue(c.expected)), 1) << c.what;
    }
}

// A label and a VdLabel side by side with the same text; their pixels compared on the screen.
class LabelPair {
public:
    // The plain label sits at top 40 and the shaded one at top 80, with the same size, font and
    // text, so their screen areas can be compared byte for byte.
    explicit LabelPair(TestForm& form) : plain(&form), shaded(&form) {
        int top = 40;
        // The cast gives the initializer list a single element type.
        for (TLabel* label : {&plain, static_cast<TLabel*>(&shaded)}) {
            label->Transparent = true;
            label->Font.SetColor(RGB(230, 230, 230));
            label->Font.SetHeight(-13);
            label->SetAutoSize(false);
            label->SetBounds(10, top, 150, 30);
            label->SetCaption("Display settings");
            top += 40;
        }
    }
    bool Same() {
        realinput::Settle();
        const Pixels a = ReadScreen(RECT{TestForm::X(10), TestForm::Y(40), TestForm::X(160), TestForm::Y(70)});
        const Pixels b = ReadScreen(RECT{TestForm::X(10), TestForm::Y(80), TestForm::X(160), TestForm::Y(110)});
        return a.bgra == b.bgra;
    }
    TLabel plain;
    VdLabel shaded;
};

TEST(VdLabel, UnshadedOrDisabledItDrawsExactlyAsTheBaseLabelShadedItDoesNot) {
    TestForm& form = ShownForm();
    LabelPair labels(form);
    EXPECT_TRUE(labels.shaded.Shaded());
    // By default the label is shaded, with a shade alpha value of 120.
    EXPECT_EQ(labels.shaded.ShadeAlphaValue(), 120);
    EXPECT_FALSE(labels.Same()) << "the shadow shows";
    labels.shaded.SetShaded(false);
    EXPECT_TRUE(labels.Same());
    labels.shaded.SetShaded(true);
    labels.shaded.SetEnabled(false);
    labels.plain.SetEnabled(false);
    EXPECT_TRUE(labels.Same());
    // Extra format flags reach the base label's drawing too.
    labels.shaded.SetEnabled(true);
    labels.plain.SetEnabled(true);
    labels.shaded.SetShaded(false);
    // DT_RIGHT moves only the shaded label's text, so the two differ until the plain label is
    // right-justified too.
    labels.shaded.TextFormat = DT_RIGHT;
    labels.shaded.Invalidate();
    EXPECT_FALSE(labels.Same());
    labels.plain.Alignment = TAlignment::taRightJustify;
    labels.plain.Invalidate();
    EXPECT_TRUE(labels.Same());
}

}  // namespace
