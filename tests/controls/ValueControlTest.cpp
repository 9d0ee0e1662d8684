// Which state bitmap each look and value shows when some are missing, the check box's value
// cycle, and radio groups formed by parent and exact class.
#include "ControlTestSupport.h"
#include "component/Errors.h"
#include "component/ExeFolder.h"
#include "component/Panel.h"
#include "controls/VdButton.h"
#include "controls/VdCheckBox.h"
#include "controls/VdRadioButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

using namespace controltest;
using namespace realinput;

namespace {

// A distinct colour per state bitmap, so the image tells which one is shown.
COLORREF StateColour(int index) { return RGB(20 + 19 * index, 200 - 13 * index, 60 + 7 * index); }

// Gives the control a size x size solid bitmap for each index in present, coloured by StateColour.
// Indices not in the set stay empty, which is what the substitution rows vary.
void GiveStates(VdCustomControl& control, const std::set<int>& present, int size = 16) {
    for (int index : present) {
        TBitmap bitmap;
        Fill(bitmap, size, size, StateColour(index));
        control.SetStateBitmap(&bitmap, index);
    }
}

// The state bitmap the display shows, found by its colour; -1 for none of them.
int ShownState(VdCustomControl& control) {
    // Reads pixel 2,2 of the control's own image canvas rather than the screen, so it works on a
    // form that was never shown.
    const COLORREF seen = GetPixel(control.ImageCanvas().Handle(), 2, 2);
    for (int i = 0; i < control.StateCount(); ++i)
        if (StateColour(i) == seen) return i;
    return -1;
}

void ShowLook(VdControl& control, int look) {
    switch (look) {
    case lookRaised: control.ShowRaised(); break;
    case lookSunken: control.ShowSunken(); break;
    case lookFocused: control.ShowFocused(); break;
    // Any other value, lookDisabled here, shows the disabled look.
    default: control.ShowDisabled(); break;
    }
}

// State bitmap indices are the look plus kLooksPerGroup times the value group, as the tables below
// use. With four looks per group, checked focused is 2 + 4 = 6.
constexpr int R = lookRaised, S = lookSunken, F = lookFocused, D = lookDisabled;

}  // namespace

// A missing look shows bitmap 0. With {0, 2, 3}, the sunken look shows 0 while focused and
// disabled show their own. CurrentIndex still reports the look asked for.
TEST(Substitution, ButtonFallsBackToItsRaisedBitmap) {
    struct Row { const char* name; std::set<int> present; int shown[kLooksPerGroup]; };
    const Row rows[] = {
        {"all four", {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"raised only", {0}, {0, 0, 0, 0}},
        {"no sunken", {0, 2, 3}, {0, 0, 2, 3}},
        {"raised and disabled", {0, 3}, {0, 0, 0, 3}},
    };
    TestForm form;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VdButton button(&form);
        GiveStates(button, row.present);
        for (int look : {R, S, F, D}) {
            ShowLook(button, look);
            EXPECT_EQ(ShownState(button), row.shown[look]) << "look " << look;
            EXPECT_EQ(button.CurrentIndex(), look) << "the look asked for is kept";
        }
    }
}

// A missing bitmap falls back to its group's raised bitmap and, if that is missing too, to bitmap
// 0, never to another group's same look. Take grayed with {0, 3, 4, 7}: disabled is index 11 and
// grayed raised 8 is missing, so 0 shows rather than the unchecked disabled 3.
TEST(Substitution, ValueControlsFallBackWithinTheirGroupThenToBitmapZero) {
    // The settings dialog's skin: raised and disabled of the unchecked and checked groups only.
    const std::set<int> dialogSkin = {0, 3, 4, 7};
    struct Row { const char* name; std::set<int> present; TCheckBoxState state; int shown[kLooksPerGroup]; };
    const Row rows[] = {
        {"unchecked, dialog skin", dialogSkin, TCheckBoxState::cbUnchecked, {0, 0, 0, 3}},
        {"checked, dialog skin", dialogSkin, TCheckBoxState::cbChecked, {4, 4, 4, 7}},
        {"grayed without grayed bitmaps", dialogSkin, TCheckBoxState::cbGrayed, {0, 0, 0, 0}},
        {"grayed with its raised bitmap", {0, 8}, TCheckBoxState::cbGrayed, {8, 8, 8, 8}},
        {"checked without its raised bitmap", {0, 5, 6}, TCheckBoxState::cbChecked, {0, 5, 6, 0}},
    };
    TestForm form;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VdCheckBox box(&form);
        GiveStates(box, row.present);
        box.SetState(row.state);
        for (int look : {R, S, F, D}) {
            ShowLook(box, look);
            EXPECT_EQ(ShownState(box), row.shown[look]) << "look " << look;
        }
    }
    VdRadioButton radio(&form);
    GiveStates(radio, {0, 4});
    // Checked and focused: index 6 is missing and the checked raised 4 stands in, while
    // CurrentIndex reports 6, the look plus the group offset.
    radio.SetChecked(true);
    radio.ShowFocused();
    EXPECT_EQ(ShownState(radio), 4);
    EXPECT_EQ(radio.CurrentIndex(), 6);
}

// Disabled unchecked shows 3. Checking while disabled moves to 7, the same look in the checked
// group. Enabling then shows checked raised 4, with the value kept.
TEST(Substitution, AValueChangeKeepsTheLookAndALookChangeKeepsTheValue) {
    TestForm form;
    VdCheckBox box(&form);
    GiveStates(box, {0, 3, 4, 7});
    box.SetEnabled(false);
    EXPECT_EQ(ShownState(box), 3);
    box.SetChecked(true);
    EXPECT_EQ(ShownState(box), 7) << "the disabled bitmap of the checked group";
    box.SetEnabled(true);
    EXPECT_EQ(ShownState(box), 4);
    EXPECT_TRUE(box.GetChecked());
}

TEST(Substitution, ANewBitmapStandingInForTheCurrentLookShowsAtOnce) {
    TestForm form;
    VdCheckBox box(&form);
    GiveStates(box, {0});
    box.SetChecked(true);
    box.ShowFocused();
    EXPECT_EQ(ShownState(box), 0);
    // Adding bitmap 4 repaints at once, without another ShowFocused call.
    GiveStates(box, {4});
    EXPECT_EQ(ShownState(box), 4) << "the checked raised bitmap stands in for the checked focused one";
}

TEST(Substitution, TheControlTakesTheSizeOfItsRaisedBitmap) {
    TestForm form;
    VdButton button(&form);
    GiveStates(button, {0}, 16);
    EXPECT_EQ(button.Width(), 16);
    TBitmap wider;
    Fill(wider, 40, 12, StateColour(0));
    button.Appearance().SetRaisedBmp(&wider);
    // Setting the raised bitmap resizes the control immediately to 40 x 12.
    EXPECT_EQ(button.Width(), 40) << "at once";
    EXPECT_EQ(button.Height(), 12);
    button.SetWidth(90);
    button.SetHeight(90);
    // The raised bitmap overrides size requests through SetWidth, SetHeight and SetBounds, while
    // the position from SetBounds is taken. The window rectangle matches, so the native window is
    // resized too.
    button.SetBounds(5, 6, 70, 70);
    EXPECT_EQ(button.Width(), 40) << "the raised bitmap decides";
    EXPECT_EQ(button.Height(), 12);
    EXPECT_EQ(button.Left(), 5) << "the place may change";
    RECT window;
    GetWindowRect(button.Handle(), &window);
    EXPECT_EQ(window.right - window.left, 40);
}

namespace {

// Every raised, focused and disabled bitmap the control has room for.
void Skin(VdCustomControl& control, int left, int top) {
    std::set<int> present;
    // Raised, focused and disabled of three groups, filtered by StateCount so a control with fewer
    // states gets only the indices it has. Sunken is left out.
    for (int index : {0, 2, 3, 4, 6, 7, 8, 10, 11})
        if (index < control.StateCount()) present.insert(index);
    GiveStates(control, present, 20);
    control.SetBounds(left, top, 0, 0);
}

}  // namespace

// Each real click moves the value one step. Without grayed allowed: unchecked, checked, unchecked,
// checked. With it: unchecked, grayed, checked, unchecked. The box's 20 x 20 face sits at 50,50,
// so 60,60 is its centre.
TEST(CheckBox, RealClicksCycleItsValue) {
    struct Row { bool allowGrayed; TCheckBoxState after[3]; };
    const Row rows[] = {
        {false, {TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked, TCheckBoxState::cbChecked}},
        {true, {TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked}},
    };
    TestForm& form = ShownForm();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.allowGrayed ? "grayed allowed" : "grayed not allowed");
        VdCheckBox box(&form);
        Skin(box, 50, 50);
        box.SetAllowGrayed(row.allowGrayed);
        EventLog log;
        log.Attach(box);
        for (TCheckBoxState expected : row.after) {
            // Clicks so far, so the wait needs exactly one more.
            const size_t clicks = std::count(log.entries.begin(), log.entries.end(), "click");
            ClickAt(TestForm::X(60), TestForm::Y(60));
            EXPECT_TRUE(PumpUntil([&] {
                return std::count(log.entries.begin(), log.entries.end(), "click") == static_cast<long>(clicks + 1);
            }));
            EXPECT_EQ(box.State(), expected);
            EXPECT_EQ(box.GetChecked(), expected == TCheckBoxState::cbChecked);
            // Hovered: the focused look of the new value's group, read back from the screen.
            const int group = static_cast<int>(expected);
            // The enum's value is the group: grayed gives 2 and index 2 + 4 x 2 = 10, while
            // checked gives 6.
            EXPECT_EQ(box.CurrentIndex(), F + kLooksPerGroup * group);
            EXPECT_EQ(ScreenPixelOnceSettled(TestForm::X(52), TestForm::Y(52), StateColour(F + kLooksPerGroup * group)),
                      StateColour(F + kLooksPerGroup * group));
        }
        // Moves the mouse off so the next row's box starts unhovered.
        MouseTo(TestForm::X(300), TestForm::Y(150));
        Settle();
    }
}

namespace {

// Derived radio buttons form no group with plain ones.
class DerivedRadio : public VdRadioButton {
public:
    // Passes its own class name to the base constructor. The radio test shows that a different
    // class name keeps it out of the plain buttons' group.
    explicit DerivedRadio(TWinControl* parent) : VdRadioButton(parent, "VantorTestDerivedRadio") {}
};

}  // namespace

// Grouping checks: a and b share the form and class, onPanel sits on the panel, derived has
// another class, and the checked box is unaffected. Clicking b unchecks a, clicking onPanel or
// derived leaves b checked, and clicking a again unchecks b only.
TEST(RadioButton, RealClicksCheckOneOfTheSameParentAndExactClass) {
    TestForm& form = ShownForm();
    TPanel panel(&form);
    panel.SetBounds(200, 10, 100, 100);
    panel.Color = RGB(60, 60, 60);
    VdRadioButton a(&form), b(&form), onPanel(&panel);
    DerivedRadio derived(&form);
    VdCheckBox box(&form);
    Skin(a, 20, 20);
    Skin(b, 20, 60);
    Skin(derived, 20, 100);
    Skin(box, 80, 20);
    // onPanel's position is on the panel at 200,10, so its centre is form point 230,40.
    Skin(onPanel, 20, 20);
    box.SetChecked(true);
    struct Target { const char* name; VdControl* control; int x, y; };
    const Target targets[] = {{"a", &a, 30, 30}, {"b", &b, 30, 70}, {"derived", &derived, 30, 110},
                              {"box", &box, 90, 30}, {"on panel", &onPanel, 230, 40}};
    // Two clicks on one control land apart, so that they do not make a double click.
    struct Row { const char* click; int dx, dy; std::set<std::string> checked; };
    const Row rows[] = {
        {"a", 0, 0, {"a", "box"}},
        {"b", 0, 0, {"b", "box"}},
        {"on panel", 0, 0, {"b", "box", "on panel"}},
        {"derived", 0, 0, {"b", "box", "on panel", "derived"}},
        {"a", 0, 0, {"a", "box", "on panel", "derived"}},
        {"a", 6, 6, {"a", "box", "on panel", "derived"}},
    };
    int clicksOnA = 0;
    a.OnClick = [&](TControl*) { ++clicksOnA; };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("click on ") + row.click);
        // Every row's click name is in targets, so the found iterator can be dereferenced.
        const Target& target = *std::find_if(std::begin(targets), std::end(targets),
                                             [&](const Target& t) { return std::string(t.name) == row.click; });
        const int before = clicksOnA;
        ClickAt(TestForm::X(target.x + row.dx), TestForm::Y(target.y + row.dy));
        // Waits for the clicked control to be checked, then settles before all five are read.
        EXPECT_TRUE(PumpUntil([&] { return target.control->GetChecked(); }));
        Settle();
        std::set<std::string> checked;
        for (const Target& t : targets)
            if (t.control->GetChecked()) checked.insert(t.name);
        EXPECT_EQ(checked, row.checked);
        if (std::string(row.click) == "a") EXPECT_EQ(clicksOnA, before + 1) << "a click also when already checked";
    }
    // The radio unchecked last shows the unchecked bitmap of the look it had.
    EXPECT_EQ(b.CurrentIndex(), R);
    // Pixel 22,62 lies inside b's face at 20,60.
    EXPECT_EQ(ScreenPixelOnceSettled(TestForm::X(22), TestForm::Y(62), StateColour(R)), StateColour(R));
    MouseTo(TestForm::X(300), TestForm::Y(150));
    Settle();
}

// The four names are the raised, sunken, focused and disabled files, in that order. One unreadable
// file throws EComponentError and bitmap 0 is left empty, while an empty name skips that look. The
// width 44 comes from the raised file.
TEST(Appearance, LoadsWindowsBitmapFilesOnlyWhenAllCanBeRead) {
    TestForm form;
    VdButton button(&form);
    std::string folder = GetResourceFolder();
    folder.pop_back();  // the separator is added
    EXPECT_THROW(button.LoadBitmap(folder, "close_n.bmp", "", "close_o.bmp", "missing.bmp"), EComponentError);
    EXPECT_TRUE(button.IsBitmapEmpty(0)) << "nothing changes when a file cannot be read";
    EXPECT_TRUE(button.LoadBitmap(folder, "close_n.bmp", "", "close_o.bmp", ""));
    EXPECT_EQ(button.Width(), 44);
    EXPECT_TRUE(button.IsBitmapEmpty(lookSunken)) << "an empty name keeps its bitmap";
    EXPECT_FALSE(button.IsBitmapEmpty(lookFocused));
    EXPECT_EQ(button.GetTransparentColor(), RGB(0x6B, 0x69, 0x69)) << "the raised file's bottom-left pixel";
}

TEST(Appearance, IsAViewOntoTheControlsBitmapsAndAssignsCopies) {
    TestForm form;
    VdCheckBox box(&form);
    GiveStates(box, {0, 1, 2, 3});
    // Appearance returns references into the control's state bitmaps: unchecked sunken is index 1,
    // checked disabled index 7.
    EXPECT_EQ(&box.Appearance().Uncheck().SunkenBmp(), &box.StateBitmap(1));
    EXPECT_EQ(&box.Appearance().Check().DisabledBmp(), &box.StateBitmap(7));
    // Copying the unchecked group into the checked one makes separate bitmaps at 4 to 7 with the
    // same pixels as 0 to 3.
    box.Appearance().SetCheck(box.Appearance().Uncheck());
    for (int look = 0; look < kLooksPerGroup; ++look) {
        EXPECT_NE(&box.StateBitmap(look + 4), &box.StateBitmap(look));
        EXPECT_EQ(GetPixel(box.StateBitmap(look + 4).Canvas().Handle(), 1, 1), StateColour(look)) << look;
    }
    VdThreeStateFontColor from, to;
    int changes = 0;
    to.OnChange = [&](VdCtrlFontColor*) { ++changes; };
    from.SetSunken(RGB(255, 0, 0));
    from.SetDisabled(clGray);
    // Assign copies all three colours and fires OnChange once, though two colours change. The
    // unset focused colour stays kColorNotSet.
    to.Assign(from);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(to.Sunken(), RGB(255, 0, 0));
    EXPECT_EQ(to.Focused(), kColorNotSet);
    EXPECT_EQ(to.Disabled(), clGray);
}
