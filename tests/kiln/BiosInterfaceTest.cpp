// Walking groups and items through the real stand-in DLL.
#include <gtest/gtest.h>

#include "kiln/veld/Source/BiosInterface.h"
#include "support/WineBoard.h"

namespace {

// Every item is in group 3, since each id's top byte is 03. The fault lines make Vcore's record
// fetch fail, make reading DRAM's value fail, and make opening group 4 fail, as the tests below
// show.
const char* const kBoard = R"(
item 0x03010011 "FSB" base=10000 step=100 count=401 index=100
item 0x03080021 "Spread" choice="Off" choice="On" index=1
item 0x03070022 "Tuning" index=1
item 0x03020012 "Vcore" base=1100 step=5 count=81 index=25
item 0x03020032 "DRAM" base=1800 step=20 count=31 index=0
fault info 0x03020012
fault read 0x03020032
fault group 4
)";

struct Walked {
    uint32_t id;
    const char* name;
    const char* type;
};

TEST(BiosInterfaceTest, AGroupYieldsItsItemsAsObjectsOfTheirClass) {
    BoardFiles files(kBoard);
    GroupItemIterator group;
    ASSERT_TRUE(group.Open(3));
    std::vector<std::string> seen;
    for (; !group.IsEnd(); group.Next()) {
        const std::unique_ptr<BiosItem> item = group.CreateItem();
        // The kind is decided by trying the string class, then the boolean class. Anything else
        // counts as a number.
        const char* kind = dynamic_cast<BiosStringItem*>(item.get())    ? "string"
                           : dynamic_cast<BiosBooleanItem*>(item.get()) ? "boolean"
                                                                        : "number";
        char line[64];
        // Each row gives the iterator's current id as eight hex digits, then the item's name, kind
        // and record index.
        std::snprintf(line, sizeof line, "%08x %s %s %d", static_cast<unsigned>(group.CurrentId()), item->Name(), kind,
                      item->GetRecordIndex());
        seen.push_back(line);
    }
    // Vcore's record cannot be fetched: the iterator keeps the previous record and id.
    const std::vector<std::string> expected = {"03010011 FSB number 100", "03080021 Spread string 1", "03070022 Tuning boolean 1",
                                               "03070022 Tuning boolean 1", "03020032 DRAM number 0"};
    // Vcore's row repeats Tuning, because its failed fetch left the previous record in place.
    EXPECT_EQ(seen, expected);
}

TEST(BiosInterfaceTest, GroupsThatCannotBeOpenedAreEmpty) {
    BoardFiles files(kBoard);
    // Group 4 is faulted and group 7 has no items on the board. Both the item iterator and the
    // info traverser must fail to open and report the end at once.
    for (uint32_t group : {4u, 7u}) {
        GroupItemIterator items;
        EXPECT_FALSE(items.Open(group));
        EXPECT_TRUE(items.IsEnd());
        GroupInfoTraverser traverser;
        EXPECT_FALSE(traverser.Open(group));
        EXPECT_TRUE(traverser.IsEnd());
    }
}

TEST(BiosInterfaceTest, ItemExistsLooksTheIdUpInItsGroup) {
    BoardFiles files(kBoard);
    EXPECT_TRUE(ItemExists(0x03010011));
    EXPECT_TRUE(ItemExists(0x03020032));
    EXPECT_FALSE(ItemExists(0x03020012));  // its record cannot be fetched
    EXPECT_FALSE(ItemExists(0x03010012));
    // The top byte 04 puts this id in group 4, which cannot be opened.
    EXPECT_FALSE(ItemExists(0x04010011));  // group cannot be opened
}

TEST(BiosInterfaceTest, ReadsAndWritesGoThroughTheDllAndCountOnBitZero) {
    BoardFiles files(kBoard);
    uint32_t value = 0;
    ASSERT_TRUE(ReadItemValue(0x03010011, value));
    EXPECT_EQ(value, 100u);
    // FSB has 401 indexes, 0 to 400, so 133 is accepted and 401 is refused.
    EXPECT_TRUE(WriteItemValue(0x03010011, 133, 2));
    EXPECT_FALSE(WriteItemValue(0x03010011, 401, 2));
    // DRAM's read is faulted on the board.
    EXPECT_FALSE(ReadItemValue(0x03020032, value));

    GroupItemIterator group;
    ASSERT_TRUE(group.Open(3));
    const std::unique_ptr<BiosItem> fsb = group.CreateItem();
    double mhz = 0;
    ASSERT_TRUE(ReadItemAsValue(*fsb, mhz));
    // Index 133 gives 10000 + 133 * 100 = 23300, and 23300 / 100 = 233.
    EXPECT_DOUBLE_EQ(mhz, 233.0);
    EXPECT_EQ(fsb->IndexToString(133), "233");
    // The journal keeps the refused write of 401 too, recorded as a failed entry.
    EXPECT_EQ(files.Journal(), (std::vector<JournalEntry>{Wrote(0x03010011, 133), {0x03010011, 401, 2, false, 0}}));
}

}  // namespace
