// The look state machine of the skinned controls, driven by real mouse and keyboard input on the
// display: every case lists the looks shown in order and the events fired, and each step's look
// is also read back from the screen.
#include "ControlTestSupport.h"
#include "controls/VdButton.h"
#include "controls/VdRadioButton.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace controltest;
using namespace realinput;

namespace {

// A button that keeps the looks it was asked to show, in order.
class ProbeButton : public VdButton {
public:
    // Each look index gets its own solid 60 x 30 bitmap in kLookColours[look], so one screen pixel
    // tells which look is painted. The bounds pass a size of 0 by 0, and the size comes from the
    // raised bitmap, as TheControlTakesTheSizeOfItsRaisedBitmap checks.
    ProbeButton(TWinControl* parent, int left, int top) : VdButton(parent) {
        for (int look = 0; look < kLooksPerGroup; ++look) {
            TBitmap bitmap;
            Fill(bitmap, 60, 30, kLookColours[look]);
            Appearance().SetBitmap(&bitmap, look);
        }
        SetBounds(left, top, 0, 0);
        log.Attach(*this);
    }
    void ShowBitmap(int index) override {
        // Records an index only when it differs from the last one recorded, so repeated paints of
        // one look collapse: showing F, F, S, S, F records F, S, F.
        if (shown.empty() || shown.back() != index) shown.push_back(index);
        VdButton::ShowBitmap(index);
    }
    // Screen coordinates of the control's centre. For left 120 and a 60-wide face, this is
    // TestForm::X(150).
    int CentreX() const { return TestForm::X(Left() + Width() / 2); }
    int CentreY() const { return TestForm::Y(Top() + Height() / 2); }

    std::vector<int> shown;
    EventLog log;
};

// Nudge moves the mouse 3 right and 2 down of the centre, still inside the control, to give a move
// without a leave. Disable and Enable change the control directly rather than through input.
enum class Act { In, Nudge, Out, Down, Up, SpaceDown, SpaceUp, EnterDown, EnterUp, Disable, Enable };

struct Step {
    Act act;
    int look;                       // on screen once the step has had its effect
    const char* event = nullptr;    // fired by the step (a leave comes when the system notices)
};

struct Case {
    const char* name;
    bool tabStop;
    bool showMouseOver;
    bool clicksDisabled;
    std::vector<Step> steps;
    // The collapsed sequence of looks ShowBitmap was asked for. It can differ from the per-step
    // looks: a step that keeps the current look adds nothing, and a look passed through inside one
    // step is still recorded.
    std::vector<int> looks;
    std::vector<std::string> events;
};

constexpr int R = lookRaised, S = lookSunken, F = lookFocused, D = lookDisabled;
// A form point away from the button, used as the neutral mouse position before each case and as
// the target of Act::Out.
constexpr int kBackgroundX = TestForm::X(20);
constexpr int kBackgroundY = TestForm::Y(20);

void Perform(Act act, ProbeButton& button) {
    switch (act) {
    case Act::In: MouseTo(button.CentreX(), button.CentreY()); break;
    case Act::Nudge: MouseTo(button.CentreX() + 3, button.CentreY() + 2); break;
    case Act::Out: MouseTo(kBackgroundX, kBackgroundY); break;
    case Act::Down: LeftButton(true); break;
    case Act::Up: LeftButton(false); break;
    case Act::SpaceDown: Key(VK_SPACE, true); break;
    case Act::SpaceUp: Key(VK_SPACE, false); break;
    case Act::EnterDown: Key(VK_RETURN, true); break;
    case Act::EnterUp: Key(VK_RETURN, false); break;
    case Act::Disable: button.SetEnabled(false); break;
    case Act::Enable: button.SetEnabled(true); break;
    }
}

// Each row gives the name, the tab stop, mouse-over and clicks-disabled settings, the steps, the
// collapsed looks and the events. The looks start after the button has settled, so the initial
// raised look is absent. In "enter with the button already held" the press outside shows nothing
// and the list starts at S. In "clicks disabled" the press keeps F, yet the log still has a click.
const Case kCases[] = {
    {"hover in and out", false, true, false, {{Act::In, F}, {Act::Out, R, "leave"}}, {F, R}, {"enter", "leave"}},
    {"click", false, true, false, {{Act::In, F}, {Act::Down, S}, {Act::Up, F}, {Act::Out, R, "leave"}}, {F, S, F, R},
     {"enter", "click", "leave"}},
    // The sunken look ends on the way out, that exit is no leave, and the release outside does nothing.
    {"drag out and release outside", false, true, false, {{Act::In, F}, {Act::Down, S}, {Act::Out, R}, {Act::Up, R}},
     {F, S, R}, {"enter"}},
    {"drag out and back in with the button held", false, true, false,
     {{Act::In, F}, {Act::Down, S}, {Act::Out, R}, {Act::In, S}, {Act::Up, F}, {Act::Out, R, "leave"}},
     {F, S, R, S, F, R},
     {"enter", "enter", "click", "leave"}},
    {"enter with the button already held", false, true, false,
     {{Act::Down, R}, {Act::In, S}, {Act::Up, F}, {Act::Out, R, "leave"}}, {S, F, R}, {"enter", "leave"}},
    {"space presses and clicks", true, true, false,
     {{Act::In, F}, {Act::Down, S}, {Act::Up, F}, {Act::Out, F, "leave"}, {Act::SpaceDown, S}, {Act::SpaceUp, F}},
     {F, S, F, S, F}, {"enter", "click", "leave", "click"}},
    {"enter presses without a click", true, true, false,
     {{Act::In, F}, {Act::Down, S}, {Act::Up, F}, {Act::Out, F, "leave"}, {Act::EnterDown, S}, {Act::EnterUp, F}},
     {F, S, F, S, F}, {"enter", "click", "leave"}},
    // Disabling releases the press and the hover before the disabled look; enabling shows the raised
    // look with the mouse still over the control, until the mouse moves.
    {"disabling while pressed forgets the press", false, true, false,
     {{Act::In, F}, {Act::Down, S}, {Act::Disable, D}, {Act::Up, D}, {Act::Enable, R}, {Act::Nudge, F}},
     {F, S, F, R, D, R, F}, {"enter", "enter"}},
    {"clicks disabled", false, true, true, {{Act::In, F}, {Act::Down, F}, {Act::Up, F}, {Act::Out, R, "leave"}},
     {F, R}, {"enter", "click", "leave"}},
    {"no mouse-over look", false, false, false,
     {{Act::In, R}, {Act::Down, S}, {Act::Up, R}, {Act::Out, R, "leave"}}, {S, R}, {"enter", "click", "leave"}},
};

}  // namespace

TEST(LookStateMachine, RealInputCases) {
    TestForm& form = ShownForm();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The mouse and the focus go back to the form first, so the new button starts neither
        // hovered nor focused by what the previous case left.
        MouseTo(kBackgroundX, kBackgroundY);
        ::SetFocus(form.Handle());
        ProbeButton button(&form, 120, 60);
        button.SetTabStop(c.tabStop);
        button.SetShowMouseOver(c.showMouseOver);
        button.SetClicksDisabled(c.clicksDisabled);
        // Settle lets the creation paints finish. Clearing shown then drops them, so the recorded
        // looks begin with the first step.
        Settle();
        button.shown.clear();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const auto fired = [&] {
                // Counts how often the step's event name is in the log, or returns 0 for a step
                // that names none.
                return step.event == nullptr ? 0 : std::count(button.log.entries.begin(), button.log.entries.end(), step.event);
            };
            // Taken before the step acts, so the wait below needs a new occurrence rather than one
            // an earlier step already logged.
            const auto firedBefore = fired();
            Perform(step.act, button);
            // Waits until the look index, the new event and the screen pixel at the centre all
            // agree. The pixel check requires the look's paint to reach the display, not only the
            // state.
            const bool reached = PumpUntil([&] {
                return button.CurrentIndex() == step.look && (step.event == nullptr || fired() > firedBefore) &&
                       ScreenPixel(button.CentreX(), button.CentreY()) == kLookColours[step.look];
            });
            // Settles after the wait, so late messages from the step land before the checks and
            // the next step.
            Settle();
            EXPECT_TRUE(reached) << "step " << i << ": look " << button.CurrentIndex() << " on screen "
                                 << std::hex << ScreenPixel(button.CentreX(), button.CentreY());
            EXPECT_EQ(button.CurrentIndex(), step.look) << "after step " << i;
        }
        EXPECT_EQ(button.shown, c.looks);
        EXPECT_EQ(button.log.entries, c.events);
    }
    // Releases the left button once more so no later test starts with it held.
    LeftButton(false);
    Settle();
}

TEST(LookStateMachine, TabMovesTheFocusAndItsLook) {
    TestForm& form = ShownForm();
    ProbeButton first(&form, 20, 60);
    ProbeButton second(&form, 120, 60);
    first.SetTabStop(true);
    second.SetTabStop(true);
    // One step at a time, as a hand moves: the system tracks the leave from where the mouse is.
    MouseTo(first.CentreX(), first.CentreY());
    ASSERT_TRUE(PumpUntil([&] { return first.CurrentIndex() == F; }));
    LeftButton(true);
    LeftButton(false);
    // A real click focuses the tab-stop button and logs the click, and the wait needs both.
    ASSERT_TRUE(PumpUntil([&] { return first.Focused() && !first.log.entries.empty() && first.log.entries.back() == "click"; }));
    // A form point clear of both buttons, so the leave fires while first keeps the focus.
    MouseTo(TestForm::X(250), TestForm::Y(140));
    ASSERT_TRUE(PumpUntil([&] { return first.log.entries.back() == "leave"; }));
    EXPECT_EQ(first.CurrentIndex(), F) << "the focus keeps the look";
    Settle();
    // Cleared after settling, so only looks caused by the Tab key are compared.
    first.shown.clear();
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    EXPECT_TRUE(PumpUntil([&] { return second.Focused(); }));
    Settle();
    // Losing the focus with the mouse away takes first straight to raised: one look and no other.
    EXPECT_EQ(first.shown, (std::vector<int>{R}));
    EXPECT_EQ(second.CurrentIndex(), F);
    EXPECT_EQ(ScreenPixelOnceSettled(second.CentreX(), second.CentreY(), kLookColours[F]), kLookColours[F]);
    // Shift+Tab goes back: second returns to raised and first regains the focused look.
    Key(VK_SHIFT, true);
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Key(VK_SHIFT, false);
    EXPECT_TRUE(PumpUntil([&] { return first.Focused(); }));
    Settle();
    EXPECT_EQ(second.CurrentIndex(), R);
    EXPECT_EQ(first.CurrentIndex(), F);
}

// A click copies the button's modal result to the form. The second half presets the form to mrOk
// and expects the click to write mrNone over it, so a zero result is written too.
TEST(LookStateMachine, ClickSetsTheFormsModalResult) {
    TestForm& form = ShownForm();
    ProbeButton button(&form, 120, 60);
    button.SetModalResult(mrCancel);
    ClickAt(button.CentreX(), button.CentreY());
    EXPECT_TRUE(PumpUntil([&] { return form.ModalResult == mrCancel; }));
    button.SetModalResult(mrNone);
    form.ModalResult = mrOk;
    ClickAt(button.CentreX(), button.CentreY());
    EXPECT_TRUE(PumpUntil([&] { return form.ModalResult == mrNone; })) << "also a result of 0";
    MouseTo(kBackgroundX, kBackgroundY);
    Settle();
}

// Two ClickAt calls at one point in quick succession make a double click. The rows show that a
// button logs it as a second click, and a radio button as a click followed by a double click.
TEST(LookStateMachine, DoubleClicks) {
    TestForm& form = ShownForm();
    ProbeButton button(&form, 20, 60);
    VdRadioButton radio(&form);
    TBitmap raised;
    Fill(raised, 30, 30, kLookColours[R]);
    // The radio gets only an unchecked raised 30 x 30 face. Placed at 150,60, its centre is form
    // point 165,75, the point its row clicks.
    radio.Appearance().Uncheck().SetRaisedBmp(&raised);
    radio.SetBounds(150, 60, 0, 0);
    EventLog radioLog;
    radioLog.Attach(radio);
    // log points at each control's entries, since the button and the radio keep separate logs.
    struct Row { const char* name; int x, y; const std::vector<std::string>* log; std::vector<std::string> events; };
    const Row rows[] = {
        {"a button's double click is two clicks", button.CentreX(), button.CentreY(), &button.log.entries,
         {"enter", "click", "click"}},
        {"a radio button's is a click and a double click", TestForm::X(165), TestForm::Y(75), &radioLog.entries,
         {"enter", "click", "double click"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClickAt(row.x, row.y);
        ClickAt(row.x, row.y);
        EXPECT_TRUE(PumpUntil([&] { return *row.log == row.events; }));
        Settle();
        EXPECT_EQ(*row.log, row.events);
    }
    EXPECT_TRUE(radio.GetChecked());
    MouseTo(kBackgroundX, kBackgroundY);
    Settle();
}
