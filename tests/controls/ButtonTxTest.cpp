// The captioned button: where the caption lands on the display image, in which colour, and how
// it wraps; all read back from the image the button shows.
#include "ControlTestSupport.h"
#include "controls/VdButtonTx.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace {

constexpr COLORREF kFace = RGB(40, 40, 48);
constexpr COLORREF kCaption = RGB(255, 255, 255);

struct Box {
    // The box starts inverted, so the first non-face pixel sets all four edges; a right edge below
    // zero means no pixel was found. 1 << 20 is larger than any button.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    // The edges are inclusive, hence the +1.
    int Height() const { return bottom - top + 1; }
};

// The pixels of the image that are not the face colour.
Box CaptionBox(VdButtonTx& button) {
    // Scans every pixel of the button's image and widens the box to each one that is not the face
    // colour.
    Box box;
    HDC dc = button.ImageCanvas().Handle();
    for (int y = 0; y < button.Height(); ++y)
        for (int x = 0; x < button.Width(); ++x) {
            if (GetPixel(dc, x, y) == kFace) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// True as soon as one pixel matches the colour exactly.
bool ShowsColour(VdButtonTx& button, COLORREF colour) {
    HDC dc = button.ImageCanvas().Handle();
    for (int y = 0; y < button.Height(); ++y)
        for (int x = 0; x < button.Width(); ++x)
            if (GetPixel(dc, x, y) == colour) return true;
    return false;
}

class CaptionButton : public VdButtonTx {
public:
    // Fills each of the first looks state bitmaps with the plain face colour, so every non-face
    // pixel belongs to the caption. A negative GDI height gives characters 13 pixels tall.
    CaptionButton(TWinControl* parent, int looks, int width = 90, int height = 30) : VdButtonTx(parent) {
        for (int look = 0; look < looks; ++look) {
            TBitmap face;
            Fill(face, width, height, kFace);
            Appearance().SetBitmap(&face, look);
        }
        Font.SetName("Arial");
        Font.SetHeight(-13);
        Font.SetColor(kCaption);
        SetText("Apply");
    }
};

}  // namespace

TEST(ButtonCaption, MovesOnlyOnTheFirstDrawingAfterThePress) {
    struct Row {
        const char* name;
        int looks;
        int dispX, dispY;
        std::function<void(VdButtonTx&)> after;  // what happens after the press
        int dx, dy;
    };
    // dx and dy are the caption's expected shift after the press. A font change, a repaint or a
    // release redraws it, and then it is back at its raised place.
    const Row rows[] = {
        {"four bitmaps", 4, 2, 2, nullptr, 2, 2},
        {"raised bitmap only", 1, 2, 2, nullptr, 2, 2},
        {"own displacement", 4, 4, 1, nullptr, 4, 1},
        {"a font change during the press", 4, 2, 2, [](VdButtonTx& b) { b.Font.SetColor(RGB(250, 250, 0)); }, 0, 0},
        {"a repaint during the press", 4, 2, 2, [](VdButtonTx& b) { b.Repaint(); }, 0, 0},
        {"released again", 4, 2, 2, [](VdButtonTx& b) { b.ShowRaised(); }, 0, 0},
    };
    TestForm form;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaptionButton button(&form, row.looks);
        button.SetDisp(row.dispX, row.dispY);
        // Bold is set before the raised box is measured, so both boxes use the same font.
        button.Font.SetStyle(fsBold);
        const Box raised = CaptionBox(button);
        // ASSERT ends the row here if nothing was drawn, because the offsets would mean nothing.
        ASSERT_FALSE(raised.Empty());
        button.ShowSunken();
        if (row.after) row.after(button);
        const Box now = CaptionBox(button);
        EXPECT_EQ(now.left - raised.left, row.dx);
        EXPECT_EQ(now.top - raised.top, row.dy);
    }
}

TEST(ButtonCaption, ColourFollowsTheLookAsked) {
    TestForm form;
    struct Row {
        const char* name;
        int look;
        TColor sunken, focused, disabled;
        COLORREF expected;
    };
    // kColorNotSet falls back: sunken and focused fall back to the font colour, disabled to the
    // system grey text colour.
    const Row rows[] = {
        {"raised: the font colour", lookRaised, RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), kCaption},
        {"sunken, set", lookSunken, RGB(255, 0, 0), kColorNotSet, kColorNotSet, RGB(255, 0, 0)},
        {"sunken, not set: the font colour", lookSunken, kColorNotSet, RGB(0, 255, 0), kColorNotSet, kCaption},
        {"focused, set", lookFocused, kColorNotSet, RGB(0, 255, 0), kColorNotSet, RGB(0, 255, 0)},
        {"disabled, not set: grey text", lookDisabled, kColorNotSet, kColorNotSet, kColorNotSet, GetSysColor(COLOR_GRAYTEXT)},
        {"disabled, the dialog's grey", lookDisabled, kColorNotSet, kColorNotSet, clGray, RGB(128, 128, 128)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CaptionButton button(&form, 4);
        button.FontColors().SetSunken(row.sunken);
        button.FontColors().SetFocused(row.focused);
        button.FontColors().SetDisabled(row.disabled);
        button.ShowBitmap(row.look);
        EXPECT_EQ(button.GetFontColorOfCurState(), row.expected);
        EXPECT_TRUE(ShowsColour(button, row.expected)) << "drawn in it";
    }
    // A button with only a raised bitmap still asks for the disabled look's colour.
    CaptionButton bare(&form, 1);
    bare.SetEnabled(false);
    // Disabling still selects the disabled look's index, even though no bitmap was given for it.
    EXPECT_EQ(bare.CurrentIndex(), lookDisabled);
    EXPECT_EQ(bare.GetFontColorOfCurState(), GetSysColor(COLOR_GRAYTEXT));
}

TEST(ButtonCaption, AFontColourChangeRepaintsAtOnceAndUnsetLookColoursFollowIt) {
    TestForm form;
    CaptionButton button(&form, 4);
    button.Font.SetColor(RGB(250, 200, 0));
    // A font colour change repaints without any further call.
    EXPECT_TRUE(ShowsColour(button, RGB(250, 200, 0)));
    EXPECT_FALSE(ShowsColour(button, kCaption)) << "the old caption is gone";
    button.ShowFocused();
    // The focused colour is not set, so it follows the new font colour.
    EXPECT_TRUE(ShowsColour(button, RGB(250, 200, 0)));
    button.FontColors().SetFocused(RGB(0, 250, 250));
    EXPECT_TRUE(ShowsColour(button, RGB(0, 250, 250))) << "a colour set change repaints too";
}

TEST(ButtonCaption, ALongCaptionIsCutOnOneLineOrWrapsAtWords) {
    TestForm form;
    CaptionButton button(&form, 1, 90, 60);
    button.SetText("Apply these settings now");
    // The text rectangle is 70 pixels wide starting at x 10; its right edge is exclusive, so the
    // caption may reach x 79.
    button.SetTextBounds(10, 0, 70, 60);
    const Box single = CaptionBox(button);
    EXPECT_GE(single.left, 10) << "cut at the rectangle";
    EXPECT_LE(single.right, 79);
    // With 13-pixel characters, one line is under 20 pixels tall.
    EXPECT_LT(single.Height(), 20) << "one line";
    button.SetWordWrap(true);
    const Box wrapped = CaptionBox(button);
    EXPECT_GE(wrapped.left, 10);
    EXPECT_LE(wrapped.right, 79);
    EXPECT_GT(wrapped.Height(), single.Height() + 5) << "more than one line";
}

TEST(ButtonCaption, IsCentredOnTheRaisedBitmapWhateverWidthIsAskedFor) {
    TestForm form;
    CaptionButton button(&form, 1);
    const Box centred = CaptionBox(button);
    // The request is ignored: the width stays the raised bitmap's 90, so the caption keeps its
    // left edge and the text bounds still end at 90.
    button.SetWidth(300);
    EXPECT_EQ(button.Width(), 90);
    const Box after = CaptionBox(button);
    EXPECT_EQ(after.left, centred.left);
    EXPECT_EQ(button.TextBounds().right, 90);
}
