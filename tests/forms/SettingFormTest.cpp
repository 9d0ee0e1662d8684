// The settings dialog as start-up leaves it: hidden, fully transparent, every control placed and
// skinned from the PNGs blended over the dialog's own skin, the texts in the user's language.
#include "forms/SettingLayout.h"
#include "forms/Skin.h"
#include "forms/VdMultiLang.h"
#include "SkinTestSupport.h"

namespace {

using namespace skintest;

struct SkinCase {
    const char* what;
    // Declared as a plain function pointer so the table can hold capture-free lambdas in a const
    // aggregate array. Each lambda returns a reference, so the check reads the form's own bitmap.
    TBitmap& (*bitmap)(TSettingForm&);
    const char* png;
    int x, y;
};

// Each x, y is the control's place that the placement test also checks, e.g. the turbo radio at
// 150,113. The cases spread over unchecked, checked, disabled, focused and sunken slots, plus one
// picture, so each kind of slot is compared at least once.
const SkinCase kSkinCases[] = {
    {"power radio, unchecked raised", [](TSettingForm& f) -> TBitmap& { return f.RadioPower.Appearance().Uncheck().RaisedBmp(); }, "radio_n.png", 150, 84},
    {"turbo radio, checked raised", [](TSettingForm& f) -> TBitmap& { return f.RadioTurbo.Appearance().Check().RaisedBmp(); }, "radio_o.png", 150, 113},
    {"osd box, unchecked disabled", [](TSettingForm& f) -> TBitmap& { return f.CheckOsd.Appearance().Uncheck().DisabledBmp(); }, "chack_un1.png", 53, 192},
    {"status box, checked raised", [](TSettingForm& f) -> TBitmap& { return f.CheckStatus.Appearance().Check().RaisedBmp(); }, "chack_o.png", 178, 192},
    {"apply, focused", [](TSettingForm& f) -> TBitmap& { return f.ApplyButton.Appearance().FocusedBmp(); }, "button_o.png", 128, 306},
    {"cancel, sunken", [](TSettingForm& f) -> TBitmap& { return f.CancelButton.Appearance().SunkenBmp(); }, "button_d.png", 218, 306},
    {"profile arrow, disabled", [](TSettingForm& f) -> TBitmap& { return f.ProfileBox->ArrowButton().Appearance().DisabledBmp(); }, "arrow_un.png", 213, 261},
    {"power logo", [](TSettingForm& f) -> TBitmap& { return f.PowerLogo.Picture.Bitmap; }, "turbo_black.png", 30, 52},
};

// How many of the PNG's pixels are fully transparent and fully opaque: the cases cover both ends.
std::pair<int, int> TransparentAndOpaque(const std::string& png) {
    // The raw PNG is loaded here, not the blend, because only its alpha channel is counted.
    TBitmap bitmap;
    LoadPng(GetResourceFolder() + png, bitmap);
    const kiln::PixelSurface s = bitmap.Pixels();
    int transparent = 0, opaque = 0;
    for (int y = 0; y < s.Height; ++y)
        for (int x = 0; x < s.Width; ++x) {
            // Channel 3 is alpha; each comparison adds 1 when true and 0 when false.
            transparent += s.Pixel(x, y)[3] == 0;
            opaque += s.Pixel(x, y)[3] == 255;
        }
    return {transparent, opaque};
}

// Every test gets the same form, because MakeForms builds it once per process. A test that shows
// the dialog or changes its alpha must put that back before it ends.
class SettingForm : public ::testing::Test {
protected:
    TSettingForm& form = MakeForms();
};

TEST_F(SettingForm, EverySkinnedBitmapIsItsPngOverTheDialogSkinAtTheControlsPlace) {
    TBitmap skin;
    LoadResourceBitmap("setting_bg.bmp", skin);
    int transparent = 0, opaque = 0;
    for (const SkinCase& c : kSkinCases) {
        // Computed from the PNG and the skin at (x, y) alone. Where the PNG's alpha is 0 the skin
        // pixel is expected; where it is 255, the PNG pixel.
        const Pixels expected = ExpectedSkin(skin, c.png, c.x, c.y);
        // Mismatches returns -1 when the sizes differ, so a bitmap of the wrong size fails here
        // instead of counting as zero differences.
        EXPECT_EQ(Mismatches(BitmapPixels(c.bitmap(form)), expected), 0) << c.what;
        transparent += TransparentAndOpaque(c.png).first;
        opaque += TransparentAndOpaque(c.png).second;
    }
    // Both sums must be above zero for the comparison to mean anything. Without transparent
    // pixels, a blend that ignored the skin would still match; without opaque ones, a blend that
    // ignored the PNG would.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
}

TEST_F(SettingForm, ControlsArePlacedAndTitledInTheUsersLanguage) {
    // Titles are compared with whatever Text returns, not fixed strings, so the test holds in any
    // user language.
    const kiln::VdMultiLang& texts = kiln::VdMultiLang::Instance();
    struct Place {
        const char* what;
        const TControl& control;
        int left, top;
    };
    // Places are in dialog coordinates. Each title sits 17 right of and 1 above its radio (150,84
    // against 167,83); each check box title sits 21 right of its box (53 against 74).
    const Place places[] = {
        {"RadioPower", form.RadioPower, 150, 84},   {"RadioTurbo", form.RadioTurbo, 150, 113},
        {"PowerTitle", form.PowerTitle, 167, 83},   {"TurboTitle", form.TurboTitle, 167, 112},
        {"CheckOsd", form.CheckOsd, 53, 192},       {"CheckStatus", form.CheckStatus, 178, 192},
        {"OsdTitle", form.OsdTitle, 74, 191},       {"StatusTitle", form.StatusTitle, 199, 191},
        {"ApplyButton", form.ApplyButton, 128, 306}, {"CancelButton", form.CancelButton, 218, 306},
        {"CloseButton", form.CloseButton, 262, 8},  {"PowerLogo", form.PowerLogo, 30, 52},
        {"caption 0", *form.Captions[0], 143, 51},  {"caption 1", *form.Captions[1], 27, 164},
        {"caption 2", *form.Captions[2], 27, 228},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control.Left(), p.left) << p.what;
        EXPECT_EQ(p.control.Top(), p.top) << p.what;
    }
    EXPECT_EQ(form.CancelButton.GetText(), texts.Text("Cancel"));
    EXPECT_EQ(form.ApplyButton.GetText(), texts.Text("Apply"));
    EXPECT_EQ(form.PowerTitle.Caption(), texts.Text("VantorOff"));
    EXPECT_EQ(form.TurboTitle.Caption(), texts.Text("VantorOn"));
    EXPECT_EQ(form.OsdTitle.Caption(), texts.Text("ShowOsd"));
    EXPECT_EQ(form.StatusTitle.Caption(), texts.Text("ShowStatus"));
    EXPECT_EQ(form.Captions[0]->Caption(), texts.Text("PowerButtonAction"));
    EXPECT_EQ(form.Captions[1]->Caption(), texts.Text("DisplaySetting"));
    EXPECT_EQ(form.Captions[2]->Caption(), texts.Text("VantorProfile"));
    EXPECT_EQ(form.CloseButton.Hint(), texts.Text("Close"));
    // Only the first caption's shading is checked: on, with a shade alpha of 200.
    EXPECT_TRUE(form.Captions[0]->Shaded());
    EXPECT_EQ(form.Captions[0]->ShadeAlphaValue(), 200);
    // The radios differ only by Tag, 0 for power and 1 for turbo, and the layout starts with logo
    // 0.
    EXPECT_EQ(form.RadioPower.Tag, 0);
    EXPECT_EQ(form.RadioTurbo.Tag, 1);
    EXPECT_EQ(SettingLayout::Instance().CurrentLogo(), 0);
}

TEST_F(SettingForm, CreatedHiddenFullyTransparentTopMostAndKeyedMagenta) {
    HWND window = form.Handle();
    // ASSERT ends the test at once without a handle, since every later call needs the window.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    const LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);
    COLORREF key = 0;
    // Starts at 1, not 0, so a call that left alpha untouched could not pass the alpha == 0 check
    // below.
    BYTE alpha = 1;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(255, 0, 255));
    EXPECT_EQ(alpha, 0);
    // Both the colour key and a window alpha are in force. Magenta skin pixels are cut out, and
    // everything else is drawn at alpha 0, so nothing shows.
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY | LWA_ALPHA));
    RECT rect;
    GetWindowRect(window, &rect);
    // The full window rectangle must be 329 wide and 373 high.
    EXPECT_EQ(rect.right - rect.left, 329);
    EXPECT_EQ(rect.bottom - rect.top, 373);
}

// The dialog opened at full opacity (as the opening animation ends): the screen shows the blend.
TEST_F(SettingForm, OnTheScreenTheControlsLookLikeTheirPngOverTheSkin) {
    TBitmap skin;
    LoadResourceBitmap("setting_bg.bmp", skin);
    // The dialog will span 300..629 across and 40..413 down, so the pointer at 5,700 lies outside
    // it.
    realinput::MouseTo(5, 700);  // no control in its mouse-over look
    // SWP_NOSIZE keeps the 329 by 373 size; only the position moves to 300,40.
    SetWindowPos(form.Handle(), HWND_TOPMOST, 300, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    form.LayeredMaker().SetAlpha(255);
    form.LayeredMaker().Update();
    form.Show();
    realinput::Settle();
    struct OnScreen {
        const char* png;
        int x, y;
    };
    // The expected looks here are the normal images (radio_n for both radios, chack_n, arrow_n),
    // not the checked or disabled ones used in the bitmap cases.
    const OnScreen cases[] = {{"radio_n.png", 150, 84}, {"radio_n.png", 150, 113}, {"chack_n.png", 53, 192},
                              {"turbo_black.png", 30, 52}, {"arrow_n.png", 213, 261}};
    for (const OnScreen& c : cases) {
        const Pixels expected = ExpectedSkin(skin, c.png, c.x, c.y);
        int mismatches = -1;
        // The screen can lag behind the window, so the read is repeated until it matches or the
        // wait ends. mismatches keeps the last count for the failure message.
        realinput::PumpUntil([&] {
            // Dialog coordinates shifted by the window's place, e.g. the power radio at 150,84 is
            // read from 450,124.
            mismatches = Mismatches(ReadScreen(RECT{300 + c.x, 40 + c.y, 300 + c.x + expected.width, 40 + c.y + expected.height}), expected);
            return mismatches == 0;
        });
        EXPECT_EQ(mismatches, 0) << c.png << " at " << c.x << "," << c.y;
    }
    // Where the skin is magenta the desktop shows through: never the key colour on the screen.
    EXPECT_NE(realinput::ScreenPixel(300, 40 + 372), RGB(255, 0, 255));
    // After HideControls, the radio, the third caption and the profile arrow are hidden. After
    // ShowControls, the close button is visible again and the profile box stays closed.
    SettingLayout::Instance().HideControls();
    EXPECT_FALSE(form.RadioPower.Visible());
    EXPECT_FALSE(form.Captions[2]->Visible());
    EXPECT_FALSE(form.ProfileBox->ArrowButton().Visible());
    SettingLayout::Instance().ShowControls();
    EXPECT_TRUE(form.CloseButton.Visible());
    EXPECT_FALSE(form.ProfileBox->DroppedDown());
    // Puts back the start-up state (hidden, alpha 0) that the other tests on the shared form
    // expect.
    form.Hide();
    form.LayeredMaker().SetAlpha(0);
    form.LayeredMaker().Update();
}

TEST_F(SettingForm, AnEmptyNameLeavesItsBitmapAlone) {
    VdButton button(&form);
    // Zero width and height; the position is what LoadAppearance receives as 10,10.
    button.SetBounds(10, 10, 0, 0);
    // A 3 by 3 bitmap filled with RGB(1,2,3), so any load into this slot would change its size or
    // pixel.
    button.Appearance().SunkenBmp().SetSize(3, 3);
    button.Appearance().SunkenBmp().Canvas().Brush.Color = RGB(1, 2, 3);
    button.Appearance().SunkenBmp().Canvas().FillRect(RECT{0, 0, 3, 3});
    // Only the first name is given. As the checks show, it fills the raised bitmap, and the three
    // empty names leave their slots as they were.
    LoadAppearance(button.Appearance(), 10, 10, "button_n.png", "", "", "");
    EXPECT_EQ(button.Appearance().SunkenBmp().Width(), 3);
    EXPECT_EQ(GetPixel(button.Appearance().SunkenBmp().Canvas().Handle(), 1, 1), RGB(1, 2, 3));
    EXPECT_FALSE(button.Appearance().RaisedBmp().Empty());
    EXPECT_TRUE(button.Appearance().DisabledBmp().Empty());
    // A PNG that does not exist makes the load throw rather than leave the slots as they are.
    EXPECT_THROW(LoadAppearance(button.Appearance(), 10, 10, "no_such_skin.png", "", "", ""), std::exception);
}

}  // namespace
