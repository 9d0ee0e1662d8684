// The item sets on the virtual board: which items they find, and the order of the writes as the
// stand-in DLL journals them.
#include <gtest/gtest.h>

#include "kiln/veld/Source/BiosInterface.h"
#include "oc/VdOcItemSet.h"
#include "support/MessageBoxCatcher.h"
#include "support/WineBoard.h"

namespace {

// Item ids as they appear in the board text; the tests select a ratio entry by writing its number
// to kSelector before reading or writing kRatio.
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015, kRatio = 0x03000013,
                   kSelector = 0x030600F0;

// The default board with some of its text replaced.
std::string Board(std::vector<std::pair<std::string, std::string>> edits = {}) {
    // Each edit replaces only the first match of its text. A pattern that is not found fails the
    // test but leaves the text as it was, so later checks still run.
    std::string text = DefaultBoardText();
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// The search text keeps the board's padded spacing, because Board matches the literal string and
// an unpadded pattern would fail to match.
const std::pair<std::string, std::string> kPerEntryOff = {"\"Ratio Control\"       base=0 step=1 count=4 index=2", "\"Ratio Control\" base=0 step=1 count=4 index=0"};
// Both edits are needed to remove the selector: the item line is commented out and its entries=
// reference is dropped. The ratio then falls back to a single entry.
const std::pair<std::string, std::string> kNoSelector[] = {{"item 0x030600F0", "# item 0x030600F0"}, {" entries=0x030600F0", ""}};
const std::pair<std::string, std::string> kNoRatio = {"item 0x03000013", "# item 0x03000013"};
const std::pair<std::string, std::string> kHiddenRatio = {"\"CPU Ratio\"", "\"CPU Ratio\" hidden"};

// A journaled selector write of one entry number. The third argument is 1, the same value the
// tests pass to WriteItemValue for the selector.
JournalEntry Select(uint32_t entry) { return Wrote(kSelector, entry, 1); }

// Every entry selected and written in turn, then entry 255 and the last value once more.
std::vector<JournalEntry> RatioRewrite(std::vector<uint32_t> perEntry) {
    std::vector<JournalEntry> writes;
    for (uint32_t i = 0; i < perEntry.size(); ++i) {
        writes.push_back(Select(i));
        writes.push_back(Wrote(kRatio, perEntry[i]));
    }
    writes.push_back(Select(255));
    writes.push_back(Wrote(kRatio, perEntry.back()));
    return writes;
}

// Concatenates the parts in the order given, so a case can build a journal from reusable runs such
// as RatioRewrite.
std::vector<JournalEntry> Join(std::initializer_list<std::vector<JournalEntry>> parts) {
    std::vector<JournalEntry> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Reads the ratio's stored entries back from the board's state file and returns an empty list when
// the id is absent.
std::vector<uint32_t> RatioEntries(const BoardFiles& files) {
    const std::string state = ReadTextFile(files.StatePath());
    const size_t at = state.find("0x03000013 ");
    std::vector<uint32_t> values;
    if (at == std::string::npos) return values;
    // Skips the 11 characters of "0x03000013 " and keeps the rest of that line. If no newline
    // follows, the oversized length makes substr take the text to the end.
    std::istringstream line(state.substr(at + 11, state.find('\n', at) - at - 11));
    for (uint32_t v; line >> v;) values.push_back(v);
    return values;
}

// On the default board the set has ten slots. An empty slot is recorded as 0, so slot 4 is empty
// here.
TEST(VdOcPrimaryItemSetTest, TheFourMainItemsTakeTheirSlotsAndTheVisibleRestFollows) {
    BoardFiles files(Board());
    const VdOcPrimaryItemSet set;
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < set.Size(); ++i) ids.push_back(set.Slot(i) ? set.Slot(i)->Id() : 0);
    EXPECT_EQ(ids, (std::vector<uint32_t>{kFsb, kVcore, kDram, kNb, 0, kSelector, kRatio, 0x03010016, 0x03080021, 0x03070022}));
    // Building the set only reads, so nothing reaches the journal.
    EXPECT_TRUE(files.Journal().empty());
}

// The later of the two Vcore items wins the slot. The extra item is also reported once in a
// message box.
TEST(VdOcPrimaryItemSetTest, ALaterItemTakesTheSlotAndAnExtraStringClassIsReported) {
    BoardFiles files("item 0x03020012 \"Vcore A\" base=1100 step=5 count=8\n"
                     "item 0x03820012 \"Vcore B\" base=1100 step=5 count=8\n"
                     "item 0x03020015 \"NB\" hidden base=1100 step=5 count=8\n");
    MessageBoxCatcher boxes;
    const VdOcPrimaryItemSet set;
    // The set keeps five slots even though this board lists only three items.
    ASSERT_EQ(set.Size(), 5u);
    ASSERT_NE(set.Slot(kSlotVcore), nullptr);
    EXPECT_STREQ(set.Slot(kSlotVcore)->Name(), "Vcore B");
    EXPECT_EQ(set.Slot(kSlotNbCore), nullptr);  // hidden
    EXPECT_EQ(boxes.Seen(), std::vector<std::string>{"ClAcpi: Item 3820012 can not have extra string"});
}

TEST(VdOcPrimaryItemSetTest, WithoutGroup3BothObjectsSayWhyAndStayEmpty) {
    // The fault line is inserted before the "# Group 5" comment, so group 3 cannot be read.
    BoardFiles files(Board({{"# Group 5", "fault group 3\n# Group 5"}}));
    MessageBoxCatcher boxes;
    const VdOcPrimaryItemSet set;
    const VdOcRatio ratio;
    EXPECT_EQ(set.Size(), 5u);
    for (size_t i = 0; i < set.Size(); ++i) EXPECT_EQ(set.Slot(i), nullptr);
    EXPECT_EQ(ratio.EntryCount(), 0u);
    // Each of the two objects reports the failure on its own, so the same message appears twice.
    EXPECT_EQ(boxes.Seen(), std::vector<std::string>(2, "AcOcItemSetBase: Can not get any information from group 3"));
}

TEST(VdOcRatioTest, EntriesSelectorAndPerEntryFollowTheBoard) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        uint32_t entries;
        bool selector, perEntry, hidden;
    } cases[] = {
        {"default board", {}, 4, true, true, false},
        {"per-entry bit off in 0x00060008", {kPerEntryOff}, 4, true, false, false},
        {"per-entry bit off in 0x00060009", {{"\"Per-Entry Ratio\"     base=0 step=1 count=4 index=2", "\"Per-Entry Ratio\" base=0 step=1 count=4 index=1"}}, 4, true, false, false},
        {"no 0x00060009", {{"item 0x00060009", "# item 0x00060009"}}, 4, true, false, false},
        {"no selector", {kNoSelector[0], kNoSelector[1]}, 1, false, true, false},
        {"no ratio item", {kNoRatio}, 0, false, false, false},
        {"hidden ratio item", {kHiddenRatio}, 4, true, true, true},
    };
    // With no selector there is still one entry. With no ratio item there are none, and ItemId is
    // then 0. A hidden ratio keeps all four entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFiles files(Board(c.edits));
        const VdOcRatio ratio;
        EXPECT_EQ(ratio.EntryCount(), c.entries);
        EXPECT_EQ(ratio.SelectorPresent(), c.selector);
        EXPECT_EQ(ratio.PerEntry(), c.perEntry);
        EXPECT_EQ(ratio.IsHidden(), c.hidden);
        EXPECT_EQ(ratio.ItemId(), c.entries ? kRatio : 0u);
        // Inspecting the ratio never writes anything.
        EXPECT_TRUE(files.Journal().empty());
    }
}

TEST(VdOcRatioTest, ReadingGivesOneValuePerEntryOnlyWhenPerEntryIsOn) {
    for (bool perEntry : {true, false}) {
        BoardFiles files(perEntry ? Board() : Board({kPerEntryOff}));
        for (uint32_t entry = 0; entry < 4; ++entry) {
            // Entries 0 to 3 are seeded with ratios 5 to 8, and the journal is then cleared so
            // that only ReadValues' own selects remain.
            WriteItemValue(kSelector, entry, 1);
            WriteItemValue(kRatio, 5 + entry, 2);
        }
        files.ClearJournal();
        const VdOcRatio ratio;
        std::vector<uint32_t> values;
        ratio.ReadValues(values);
        if (perEntry) {
            EXPECT_EQ(values, (std::vector<uint32_t>{5, 6, 7, 8}));
            EXPECT_EQ(files.Journal(), (std::vector<JournalEntry>{Select(0), Select(1), Select(2), Select(3)}));
        } else {
            EXPECT_EQ(values, std::vector<uint32_t>{8});
            // With per-entry off, only the last entry (3) is selected and read, giving 8.
            EXPECT_EQ(files.Journal(), std::vector<JournalEntry>{Select(3)});
        }
        // 14 is 6 plus the last entry's 8 in both modes. CurrentValue depends on the last entry,
        // not on how many values were read.
        EXPECT_DOUBLE_EQ(ratio.CurrentValue(), 6 + 8);
    }
}

TEST(VdOcRatioTest, WritingComparesEveryEntryAndRewritesThemAllThroughEntry255) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        std::vector<uint32_t> values;
        std::vector<JournalEntry> journal;
        std::vector<uint32_t> finalEntries;
    } cases[] = {
        {"per-entry, fewer values than entries", {}, {5, 6}, RatioRewrite({5, 6, 6, 6}), {6, 6, 6, 6}},
        {"per-entry off: the first value for all", {kPerEntryOff}, {7, 9}, RatioRewrite({7, 7, 7, 7}), {7, 7, 7, 7}},
        {"nothing changes", {}, {4, 4, 4, 4}, {Select(0), Select(1), Select(2), Select(3)}, {4, 4, 4, 4}},
        {"one entry changes", {}, {4, 4, 9, 4}, Join({{Select(0), Select(1), Select(2), Wrote(kRatio, 9), Select(3)}, {Select(255), Wrote(kRatio, 4)}}), {4, 4, 4, 4}},
        {"no selector", {kNoSelector[0], kNoSelector[1]}, {6}, {Wrote(kRatio, 6)}, {6}},
        {"hidden ratio", {kHiddenRatio}, {6}, {}, {4, 4, 4, 4}},
        {"no values", {}, {}, {}, {4, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFiles files(Board(c.edits));
        const VdOcRatio ratio;
        ratio.WriteValues(c.values);
        EXPECT_EQ(files.Journal(), c.journal);
        // The state is checked only when something was journaled. Even a selects-only run shows
        // that no entry changed.
        if (!c.journal.empty()) EXPECT_EQ(RatioEntries(files), c.finalEntries);
    }
}

TEST(VdOcPrimaryItemSetTest, ApplyWritesInTheClockSafeOrder) {
    // Ratio pairs equal to the current entries only select each entry to read it; no ratio value
    // is written.
    const std::vector<JournalEntry> ratioUnchanged = {Select(0), Select(1), Select(2), Select(3)};
    const struct {
        const char* what;
        ClOcItemValueList list;
        std::vector<JournalEntry> journal;
    } cases[] = {
        {"raising the FSB: everything else first",
         {{kFsb, 110}, {kVcore, 30}, {kDram, 2}, {kRatio, 4}, {kRatio, 4}, {kRatio, 4}, {kRatio, 4}},
         Join({{Select(3), Wrote(kVcore, 30), Wrote(kDram, 2), Wrote(kFsb, 110)}, ratioUnchanged})},
        {"lowering the FSB: FSB first", {{kVcore, 20}, {kFsb, 90}}, {Select(3), Wrote(kFsb, 90), Wrote(kVcore, 20)}},
        {"a higher FSB with a lower ratio lowers the product",
         {{kVcore, 30}, {kFsb, 110}, {kRatio, 2}},
         Join({{Select(3), Wrote(kFsb, 110)}, RatioRewrite({2, 2, 2, 2}), {Wrote(kVcore, 30)}})},
        {"no FSB pair: other items, then the ratio", {{kRatio, 5}, {kVcore, 30}},
         Join({{Wrote(kVcore, 30)}, RatioRewrite({5, 5, 5, 5})})},
        {"only the first FSB pair, only changed items", {{kFsb, 100}, {kFsb, 120}, {kDram, 0}, {kNb, 3}}, {Select(3), Wrote(kNb, 3)}},
        {"an empty list", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFiles files(Board());
        const VdOcPrimaryItemSet set;
        const VdOcRatio ratio;
        set.Apply(c.list, ratio);
        EXPECT_EQ(files.Journal(), c.journal);
    }
}

TEST(VdOcPrimaryItemSetTest, WithoutARatioPairTheCurrentRatioDecides) {
    BoardFiles files(Board());
    WriteItemValue(kSelector, 3, 1);
    // With no ratio pair in the list, Apply judges the FSB change against this stored last entry.
    // Lowering the FSB to 90 is therefore written before Vcore.
    WriteItemValue(kRatio, 0, 2);  // the last entry, the one that counts, runs at 6
    files.ClearJournal();
    const VdOcPrimaryItemSet set;
    const VdOcRatio ratio;
    set.Apply({{kVcore, 30}, {kFsb, 90}}, ratio);
    EXPECT_EQ(files.Journal(), (std::vector<JournalEntry>{Select(3), Wrote(kFsb, 90), Wrote(kVcore, 30)}));
}

TEST(WriteIfChangedTest, WritesOnlyADifferentIndexOfAReadableItem) {
    // The read fault on kNb makes its comparison impossible.
    BoardFiles files(Board({{"# Group 5", "fault read 0x03020015\n# Group 5"}}));
    // 25 matches the current index, so the call returns true with no journal entry. 26 differs and
    // is written.
    EXPECT_TRUE(WriteIfChanged(kVcore, 25));
    EXPECT_TRUE(WriteIfChanged(kVcore, 26));
    // 81 is attempted, journaled with a false flag, and reported as false. kNb's failed read
    // yields false with no journal entry at all.
    EXPECT_FALSE(WriteIfChanged(kVcore, 81));
    EXPECT_FALSE(WriteIfChanged(kNb, 3));
    EXPECT_EQ(files.Journal(), (std::vector<JournalEntry>{Wrote(kVcore, 26), {kVcore, 81, 2, false, 0}}));
}

}  // namespace
