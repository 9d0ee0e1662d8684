// The virtual board's description, state and interface rules, natively.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/AcpiPackage.h"
#include "sim/VirtualBoard.h"
#include "support/Records.h"

namespace {

using namespace vboard;

// VANTOR_SOURCE_DIR is pasted in front of the path as a string literal. If the file is missing,
// the text is empty.
std::string DefaultBoardText() {
    std::ifstream in(VANTOR_SOURCE_DIR "/sim/VdAcpiBoard.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Entry has three entries, and Ratio keeps one index per entry through entries=. Preset level 1
// sets Vcore to 3 and Ratio to 7. The fault lines make writes to Tuning and the whole of group 4
// fail.
const char* const kSmallBoard = R"(
item 0x030600F0 "Entry" base=0 step=1 count=3 index=0
item 0x03000013 "Ratio" base=6 step=1 count=10 index=4 entries=0x030600F0
item 0x03020012 "Vcore" base=1100 step=5 count=4 index=1   # trailing comment
item 0x03080021 "Spread" choice="Off" choice="On"
item 0x03070022 "Tuning" hidden
item 0x05080002 "Preset" choice="Normal" choice="Turbo"
preset 0x05080002 1 0x03020012=3 0x03000013=7
fault write 0x03070022
fault group 4
)";

class VirtualBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The state must come from the parsed board, so parsing has to succeed first.
        ASSERT_TRUE(ParseBoard(kSmallBoard, m_board, error)) << error;
        m_state = InitialState(m_board);
    }
    uint32_t Read(uint32_t id) {
        // The 0xDEAD seed makes a read that leaves v untouched show up as a wrong value.
        uint32_t v = 0xDEAD;
        EXPECT_TRUE(Board().Read(id, v));
        return v;
    }
    // A new VirtualBoard is made on each call, but writes made through it land in m_state, as the
    // later checks of m_state show.
    VirtualBoard Board() { return VirtualBoard(m_board, m_state); }

    vboard::Board m_board;
    BoardState m_state;
};

TEST_F(VirtualBoardTest, TheDefaultBoardHasEveryItemTheProgramsUse) {
    vboard::Board board;
    std::string error;
    ASSERT_TRUE(ParseBoard(DefaultBoardText(), board, error)) << error;
    for (uint32_t id : {0x03010011u, 0x03020012u, 0x03020032u, 0x03020015u, 0x03000013u, 0x030600F0u, 0x00060008u,
                        0x00060009u, 0x05080002u, 0x0B060001u})
        EXPECT_NE(board.Find(id), nullptr) << std::hex << id;
    BoardState state = InitialState(board);
    VirtualBoard vb(board, state);
    // In the default board the preset has a non-empty list at every level from 0 to 3. The small
    // board, by contrast, has none at level 0.
    for (uint32_t level = 0; level < 4; ++level) EXPECT_FALSE(vb.ChoiceItems(0x05080002, level).empty()) << level;
}

TEST_F(VirtualBoardTest, RecordsCarryTheItemsDescriptionAndCurrentIndex) {
    // The record must load through the program's own item parser. Index 1 is 1100 + 1×5 = 1105,
    // which is shown as "1.105".
    const std::vector<uint8_t> bytes = Board().ItemRecord(0x03020012);
    BiosNumberItem vcore(BiosEnv{&SimNav(), [](const char*, const char*) {}});
    ASSERT_TRUE(vcore.Load(bytes.data(), uint32_t(bytes.size())));
    EXPECT_STREQ(vcore.Name(), "Vcore");
    EXPECT_EQ(vcore.GetIndexCount(), 4u);
    EXPECT_EQ(vcore.GetRecordIndex(), 1);
    EXPECT_EQ(vcore.IndexToString(1), "1.105");

    const std::vector<uint8_t> hidden = Board().ItemRecord(0x03070022);
    BiosBooleanItem tuning(BiosEnv{&SimNav(), [](const char*, const char*) {}});
    ASSERT_TRUE(tuning.Load(hidden.data(), uint32_t(hidden.size())));
    EXPECT_TRUE(IsItemHidden(tuning));
}

TEST_F(VirtualBoardTest, GroupsListTheirItemsInBoardOrder) {
    // Group 3 is the items whose top id byte is 3, in the order they are listed. That is why
    // 0x030600F0 comes before the smaller 0x03000013.
    const std::vector<uint8_t> group = Board().GroupPackage(3);
    std::vector<uint32_t> ids;
    for (const void* e = acpipkg::FirstElement(group.data()); e; e = acpipkg::NextElement(e))
        ids.push_back(acpipkg::DataAsInt(acpipkg::ElementData(e)));
    EXPECT_EQ(ids, (std::vector<uint32_t>{0x030600F0, 0x03000013, 0x03020012, 0x03080021, 0x03070022}));
    EXPECT_TRUE(Board().GroupPackage(4).empty());   // failed on purpose
    EXPECT_TRUE(Board().GroupPackage(9).empty());   // no such group
}

// Vcore accepts indices 0 to 3 in mode 2 only. The selector Entry accepts 0 to 2 or 255, in mode 1
// only. Spread has two choices. Tuning is faulted, and 0x09999999 is not on the board.
TEST_F(VirtualBoardTest, WritesOutsideTheChoicesOrInTheWrongModeAreRefused) {
    const struct {
        uint32_t id, value, mode;
        bool accepted;
    } cases[] = {
        {0x03020012, 3, 2, true},  {0x03020012, 4, 2, false}, {0x03020012, 2, 1, false}, {0x030600F0, 2, 1, true},
        {0x030600F0, 3, 1, false}, {0x030600F0, 255, 1, true}, {0x030600F0, 1, 2, false}, {0x03080021, 1, 2, true},
        {0x03080021, 2, 2, false}, {0x03070022, 1, 2, false},  {0x09999999, 0, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Board().Write(c.id, c.value, c.mode), c.accepted) << std::hex << c.id << " " << std::dec << c.value;
}

// With entry 2 selected, the write to Ratio goes only to entry 2. Entry 0 still reads its initial
// index 4, and selecting 255 then writes every entry at once.
TEST_F(VirtualBoardTest, APerEntryItemFollowsTheSelectedEntryAndEntry255ReachesAll) {
    ASSERT_TRUE(Board().Write(0x030600F0, 2, 1));
    ASSERT_TRUE(Board().Write(0x03000013, 9, 2));
    EXPECT_EQ(Read(0x03000013), 9u);
    ASSERT_TRUE(Board().Write(0x030600F0, 0, 1));
    EXPECT_EQ(Read(0x03000013), 4u);
    EXPECT_EQ(m_state.at(0x03000013), (std::vector<uint32_t>{4, 4, 9}));
    ASSERT_TRUE(Board().Write(0x030600F0, 255, 1));
    EXPECT_EQ(Read(0x030600F0), 255u);
    ASSERT_TRUE(Board().Write(0x03000013, 6, 2));
    EXPECT_EQ(m_state.at(0x03000013), (std::vector<uint32_t>{6, 6, 6}));
}

// The decode starts from the initial state. It must take the encoded lines and drop the four bad
// ones, ending equal to m_state.
TEST_F(VirtualBoardTest, StateSurvivesEncodingAndIgnoresWhatDoesNotFit) {
    ASSERT_TRUE(Board().Write(0x030600F0, 1, 1));
    ASSERT_TRUE(Board().Write(0x03000013, 8, 2));
    BoardState restored = InitialState(m_board);
    DecodeState(EncodeState(m_state) +
                    "0x03020012 99\n"          // outside the choices
                    "0x03000013 1 2\n"         // wrong entry count
                    "0x0BADBEEF 1\n"           // not on the board
                    "garbage \"unterminated\n",
                m_board, restored);
    EXPECT_EQ(restored, m_state);
}

TEST_F(VirtualBoardTest, PresetsListTheirPairsEndedByMinusOne) {
    // The list is the pair count 2, then id/index pairs, then 0xFFFFFFFF. Level 0 has no preset
    // line, so its list is empty.
    EXPECT_EQ(Board().ChoiceItems(0x05080002, 1), (std::vector<uint32_t>{2, 0x03020012, 3, 0x03000013, 7, 0xFFFFFFFF}));
    EXPECT_TRUE(Board().ChoiceItems(0x05080002, 0).empty());
}

TEST(VirtualBoardParseTest, NumbersAreDecimalOrHexadecimal) {
    vboard::Board board;
    std::string error;
    // A leading 0 does not mean octal here, so 010 is ten. A minus sign may come before a hex
    // number, giving -16.
    ASSERT_TRUE(ParseBoard("item 0x03020012 \"V\" count=010 index=9 base=-0x10 exp=-3", board, error)) << error;
    EXPECT_EQ(board.items[0].count, 10u);
    EXPECT_EQ(board.items[0].base, -16);
    EXPECT_EQ(board.items[0].exponent, -3);
}

// Errors read "line N: message", and blank lines count toward N. count=08 gives eight choices, so
// index 8 is out of range. The entries check runs after all lines are read, so its message has no
// line number, and it names the id in decimal: 0x03000013 is 50331667.
TEST(VirtualBoardParseTest, ReportsTheLineAndWhatIsWrong) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"item 0x03020012 \"V\" count=4\nitem 0x03020012 \"W\" count=4", "line 2: item listed twice"},
        {"\nitem 0x03020012 \"V\" count=4 index=4", "line 2: index is outside the item's choices"},
        {"item 0x03080021 \"S\"", "line 1: a string item needs at least one choice"},
        {"item 0x03020012 \"V\" count=4 choice=\"x\"", "line 1: choice belongs to string items (type 8)"},
        {"item 0x03020012 \"V\" base=8388608 count=1", "line 1: bad value in 'base=8388608'"},
        {"item 0x03020012 \"V\" colour=red", "line 1: unknown item key 'colour'"},
        {"item 0x03020012 \"V\" count=4 index=0x", "line 1: bad value in 'index=0x'"},
        {"item 0x03020012 \"V\" count=08 index=8", "line 1: index is outside the item's choices"},
        {"item 0x03020012 \"V", "line 1: unterminated quote"},
        {"fault read 0x03020012", "line 1: fault names an item not listed before it"},
        {"switch on", "line 1: unknown keyword 'switch'"},
        {"item 0x03000013 \"R\" count=4 entries=0x030600F0", "entries of item 50331667 must name a listed number item"},
    };
    for (const auto& c : cases) {
        vboard::Board board;
        std::string error;
        EXPECT_FALSE(ParseBoard(c.text, board, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
