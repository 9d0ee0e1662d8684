// The profile box on the opened settings dialog under real mouse and keyboard input: open, pick,
// close by a click elsewhere (which does nothing else), by the keys, by another application.
#include "component/Handles.h"
#include "SkinTestSupport.h"

namespace {

using namespace skintest;
using realinput::ClickAt;

// The window's thread pumps its messages until the stop event fires. DestroyWindow must run on the
// thread that created the window, so the window is destroyed here and not by the test. The click
// at (850, 550) lands in the middle of this 100 x 100 popup at (800, 500).
DWORD WINAPI OtherWindowThread(void* param) {
    auto* stop = static_cast<HANDLE>(param);
    HWND other = CreateWindowExA(WS_EX_TOPMOST, "EDIT", "other", WS_POPUP | WS_VISIBLE, 800, 500, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    while (MsgWaitForMultipleObjects(1, &stop, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) realinput::Pump();
    DestroyWindow(other);
    return 0;
}

// Each test starts with four items, nothing chosen and the box enabled. OnChange records every
// reported index and OnDropDown counts openings.
class ProfileBox : public ::testing::Test {
protected:
    void SetUp() override {
        form = &OpenSettingForm();
        box = form->ProfileBox.get();
        box->Items().Clear();
        for (const char* item : {"Turbo 5%", "Turbo 10%", "Fast", "Quiet"}) box->Items().Add(item);
        // Both hooks are set after this, so any change that clearing and refilling report is not
        // recorded.
        box->SetItemIndex(-1);
        box->SetEnabled(true);
        box->OnChange = [this](TListBox* list) { changes.push_back(list->ItemIndex()); };
        box->OnDropDown = [this](TListBox*) { ++dropDowns; };
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are cleared first. A list still open is closed
        // by its arrow before the form closes.
        box->OnChange = nullptr;
        box->OnDropDown = nullptr;
        if (box->DroppedDown()) ClickArrow();
        CloseSettingForm();
    }
    void ClickArrow() {
        const POINT arrow = ScreenCentre(box->ArrowButton());
        ClickAt(arrow.x, arrow.y);
        SettleApp();
    }
    bool Open() {
        ClickArrow();
        // Open returns whether the list really dropped down, not just that the arrow was clicked.
        return PumpAppUntil([&] { return box->DroppedDown(); });
    }
    // The centre of item `index` of the open list, on the screen.
    POINT ItemCentre(int index) {
        // The offsets are summed from the inside out: the item within the list, the list within
        // the drop-down panel, the panel within the dialog, and the dialog at kDialogLeft,
        // kDialogTop on the screen. An item rect of {0, 20, 100, 40} gives a centre 50 right and
        // 30 down from the list's corner.
        const RECT item = box->Items().ItemRect(index);
        const TPanel& panel = box->DropDownPanel();
        return {kDialogLeft + panel.Left() + box->Items().Left() + (item.left + item.right) / 2,
                kDialogTop + panel.Top() + box->Items().Top() + (item.top + item.bottom) / 2};
    }

    TSettingForm* form = nullptr;
    AdvComboBox* box = nullptr;
    std::vector<int> changes;
    int dropDowns = 0;
};

TEST_F(ProfileBox, ArrowOpensAPickShowsTheItemAndClosesTheList) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(dropDowns, 1);
    const POINT fast = ItemCentre(2);
    ClickAt(fast.x, fast.y);
    // Picking closes the list and reports index 2 exactly once.
    EXPECT_TRUE(PumpAppUntil([&] { return !box->DroppedDown(); }));
    EXPECT_EQ(box->Text(), "Fast");
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    // The arrow closes an open list too, choosing nothing.
    ASSERT_TRUE(Open());
    ClickArrow();
    EXPECT_TRUE(PumpAppUntil([&] { return !box->DroppedDown(); }));
    // Closing by the arrow reports no further change.
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(ProfileBox, AClickOutsideTheOpenListClosesItAndIsSwallowed) {
    int cancelClicks = 0;
    form->CancelButton.OnClick = [&](TControl*) { ++cancelClicks; };
    // Right of the list, where nothing of the box lies over the button.
    const POINT cancel = {kDialogLeft + form->CancelButton.Left() + form->CancelButton.Width() - 10,
                          ScreenCentre(form->CancelButton).y};
    // These guards keep the click on the Cancel button and right of the drop-down panel, so it
    // cannot land on the list.
    ASSERT_LT(cancel.x, kDialogLeft + form->CancelButton.Left() + form->CancelButton.Width());
    ASSERT_GE(cancel.x - kDialogLeft, box->DropDownPanel().Left() + box->DropDownPanel().Width());
    ASSERT_TRUE(Open());
    ClickAt(cancel.x, cancel.y);
    EXPECT_TRUE(PumpAppUntil([&] { return !box->DroppedDown(); }));
    SettleApp();
    // The click that closed the list never reached the button.
    EXPECT_EQ(cancelClicks, 0);
    EXPECT_TRUE(changes.empty());
    // With the list closed the same click reaches the button.
    ClickAt(cancel.x, cancel.y);
    EXPECT_TRUE(PumpAppUntil([&] { return cancelClicks == 1; }));
    form->CancelButton.OnClick = nullptr;
}

TEST_F(ProfileBox, UpAndDownKeysChangeTheChoice) {
    box->SetItemIndex(1);
    // SetItemIndex(1) reports a change, so the log is cleared before any key is pressed.
    changes.clear();
    struct KeyCase {
        WORD key;
        int expected;
    };
    // Each key works on a freshly opened list, moves the choice by one and closes the list: from
    // 1, Down gives 2, then Up gives 1 and Up again gives 0.
    for (const KeyCase& c : {KeyCase{VK_DOWN, 2}, KeyCase{VK_UP, 1}, KeyCase{VK_UP, 0}}) {
        ASSERT_TRUE(Open());
        realinput::Key(c.key, true);
        realinput::Key(c.key, false);
        EXPECT_TRUE(PumpAppUntil([&] { return box->ItemIndex() == c.expected; })) << c.expected;
        EXPECT_EQ(box->Text(), box->Items().Item(c.expected));
        EXPECT_TRUE(PumpAppUntil([&] { return !box->DroppedDown(); }));
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
}

TEST_F(ProfileBox, AnEmptyListOpensNothing) {
    // Clearing the items does not fire OnChange.
    box->Items().Clear();
    ClickArrow();
    SettleApp();
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(dropDowns, 0);
}

TEST_F(ProfileBox, SettingTheIndexReportsOnlyAChange) {
    struct IndexCase {
        int index;
        const char* text;
        std::vector<int> changes;
    };
    // Repeating an index reports nothing: the second 1 and the second -1 leave the log unchanged,
    // and -1 empties the text.
    const IndexCase cases[] = {{1, "Turbo 10%", {1}}, {1, "Turbo 10%", {1}}, {-1, "", {1, -1}}, {-1, "", {1, -1}}, {3, "Quiet", {1, -1, 3}}};
    for (const IndexCase& c : cases) {
        box->SetItemIndex(c.index);
        EXPECT_EQ(box->Text(), c.text) << c.index;
        EXPECT_EQ(changes, c.changes) << c.index;
    }
}

// The dialog refills the box at every opening: a choice that is no longer listed leaves it empty,
// and the same index over other items shows the new item.
TEST_F(ProfileBox, RefilledItShowsOnlyWhatIsListed) {
    box->SetItemIndex(2);
    ASSERT_EQ(box->Text(), "Fast");
    const struct {
        std::vector<const char*> items;
        int index;
        const char* text;
    } refills[] = {{{"Turbo 5%", "Turbo 10%"}, -1, ""}, {{"Turbo 5%", "Turbo 10%", "Quiet"}, 2, "Quiet"}, {{}, -1, ""}};
    for (const auto& refill : refills) {
        box->Items().Clear();
        for (const char* item : refill.items) box->Items().Add(item);
        box->SetItemIndex(refill.index);
        EXPECT_EQ(box->Text(), refill.text) << refill.index;
        EXPECT_EQ(box->ItemIndex(), refill.index);
    }
}

TEST_F(ProfileBox, DisabledItKeepsItsChoiceButCannotOpen) {
    box->SetItemIndex(2);
    box->SetEnabled(false);
    // Disabling the box disables its arrow too, so the click opens nothing and the choice and text
    // stay.
    EXPECT_FALSE(box->ArrowButton().Enabled());
    ClickArrow();
    EXPECT_FALSE(box->DroppedDown());
    EXPECT_EQ(box->Text(), "Fast");
    EXPECT_EQ(box->ItemIndex(), 2);
    box->SetEnabled(true);
    EXPECT_TRUE(Open());
}

TEST_F(ProfileBox, SwitchingToAnotherApplicationClosesTheList) {
    ASSERT_TRUE(Open());
    // The event is manual-reset (TRUE), so once set it stays signalled until the thread sees it.
    UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle thread(CreateThread(nullptr, 0, OtherWindowThread, stop.get(), 0, nullptr));
    // SettleApp gives the thread time to create and show its window before the click.
    SettleApp();
    ClickAt(850, 550);
    EXPECT_TRUE(PumpAppUntil([&] { return !box->DroppedDown(); }));
    SetEvent(stop.get());
    // The thread is joined, for up to 5000 ms, before the handles are closed.
    WaitForSingleObject(thread.get(), 5000);
    SettleApp();
}

// The open list on the screen: its items on the list colour, the chosen one on the selection colour.
TEST_F(ProfileBox, TheOpenListShowsTheChoiceInTheSelectionColour) {
    box->SetItemIndex(1);
    ASSERT_TRUE(Open());
    const RECT chosen = box->Items().ItemRect(1);
    const RECT other = box->Items().ItemRect(3);
    const TPanel& panel = box->DropDownPanel();
    const int left = kDialogLeft + panel.Left() + box->Items().Left();
    const int top = kDialogTop + panel.Top() + box->Items().Top();
    // Right of any text.
    EXPECT_EQ(realinput::ScreenPixelOnceSettled(left + chosen.right - 3, top + chosen.top + 1, ColorToRGB(AdvComboBox::kSelectionColor)),
              ColorToRGB(AdvComboBox::kSelectionColor));
    EXPECT_EQ(realinput::ScreenPixel(left + other.right - 3, top + other.top + 1), ColorToRGB(AdvComboBox::kListColor));
}

}  // namespace
