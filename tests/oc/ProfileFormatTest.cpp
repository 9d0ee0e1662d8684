// The .oc file layout and the checks a profile passes before anything of it is used, natively,
// against the items of the shipped virtual board.
#include <gtest/gtest.h>

#include "oc/ClOcProfileFormat.h"
#include "support/ProfileCases.h"
#include "support/ShippedBoard.h"

namespace {

using namespace profilecases;

// Decoding runs first, and the board check only runs when decoding passed, so the first fault
// found is returned; items holds whatever the decoder left in it.
ProfileFault Check(const std::vector<uint8_t>& bytes, ClOcItemValueList& items) {
    uint32_t version = 0;
    const ProfileFault fault = DecodeProfile(bytes.data(), bytes.size(), version, items);
    return fault != ProfileFault::None ? fault : CheckProfileItems(items, OcLimits(ShippedBoard()));
}

TEST(ProfileFormatTest, WholeProfilesOfTheBoardPass) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        ClOcItemValueList pairs;
    } cases[] = {
        {"written by the program", EncodeProfile(FittingPairs()), FittingPairs()},
        {"a save of the board at power-on", EncodeProfile(PowerOnProfile(ShippedBoard())), PowerOnProfile(ShippedBoard())},
        {"version 0", WithPairs(Header("VDOC", 0, 1), {{kNb, 16}}), {{kNb, 16}}},
        {"every kind of item at its last choice, ratio entries repeated",
         EncodeProfile({{kSelector, 3}, {kRatio, 11}, {kRatio, 0}, {kSpread, 1}, {kTuning, 1}, {0x03010016, 51}}),
         {{kSelector, 3}, {kRatio, 11}, {kRatio, 0}, {kSpread, 1}, {kTuning, 1}, {0x03010016, 51}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClOcItemValueList items;
        ASSERT_EQ(Check(c.bytes, items), ProfileFault::None);
        ASSERT_EQ(items.size(), c.pairs.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, c.pairs[i].id);
            EXPECT_EQ(items[i].value, c.pairs[i].value);
        }
    }
}

TEST(ProfileFormatTest, EveryOtherFileIsRefusedForItsFault) {
    for (const BadProfile& c : BadProfiles()) {
        SCOPED_TRACE(c.what);
        // The list starts non-empty, so a failed decode can be seen to clear it; emptiness is
        // required for every fault except Item and Index.
        ClOcItemValueList items = {{1, 2}};
        EXPECT_EQ(Check(c.bytes, items), c.fault);
        if (c.fault != ProfileFault::Item && c.fault != ProfileFault::Index) EXPECT_TRUE(items.empty());
    }
}

// The layout allows a count of 0, but a profile that writes nothing is none of this board's.
TEST(ProfileFormatTest, AFileWithoutRecordsDecodesButIsNoProfileOfTheBoard) {
    // A header with a count of 0 and no records is exactly 12 bytes.
    const std::vector<uint8_t> bytes = Header("VDOC", 1, 0);
    uint32_t version = 0;
    // The list is pre-filled so the test shows that a successful decode replaces it with the empty
    // result.
    ClOcItemValueList items = {{kNb, 1}};
    ASSERT_EQ(DecodeProfile(bytes.data(), bytes.size(), version, items), ProfileFault::None);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(CheckProfileItems(items, OcLimits(ShippedBoard())), ProfileFault::Empty);
}

TEST(ProfileFormatTest, LargerThanAnyBoardsProfileIsRefusedBeforeItsRecordsAreRead) {
    // All records are actually present, yet a count one above kMaxProfileRecords is refused as
    // Count.
    std::vector<uint8_t> bytes = WithPairs(Header("VDOC", 1, kMaxProfileRecords + 1), ClOcItemValueList(kMaxProfileRecords + 1, {kNb, 1}));
    uint32_t version = 0;
    ClOcItemValueList items;
    EXPECT_EQ(DecodeProfile(bytes.data(), bytes.size(), version, items), ProfileFault::Count);
    bytes = WithPairs(Header("VDOC", 1, kMaxProfileRecords), ClOcItemValueList(kMaxProfileRecords, {kNb, 1}));
    // At the limit the file is 12 + 8 * kMaxProfileRecords bytes, which must equal
    // kMaxProfileSize.
    EXPECT_EQ(bytes.size(), kMaxProfileSize);
    EXPECT_EQ(DecodeProfile(bytes.data(), bytes.size(), version, items), ProfileFault::None);
    EXPECT_EQ(items.size(), kMaxProfileRecords);
}

TEST(ProfileFormatTest, EncodingIsLittleEndianAndRoundTrips) {
    // The last value has four distinct bytes, so the byte order in the file shows.
    const ClOcItemValueList items = {{0x03010011, 110}, {0x03000013, 8}, {0x03000013, 9}, {0x03020012, 0x01020304}};
    const std::vector<uint8_t> bytes = EncodeProfile(items);
    // Four records: 12 + 32 = 44 bytes.
    ASSERT_EQ(bytes.size(), 12 + 8 * items.size());
    // The encoder writes the magic "VDOC", version 1 and the record count into its 12-byte header.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), Header("VDOC", 1, 4));
    // In little-endian order 0x01020304 is stored as 04 03 02 01, the last four bytes of the file.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{4, 3, 2, 1}));
    uint32_t version = 0;
    ClOcItemValueList back;
    ASSERT_EQ(DecodeProfile(bytes.data(), bytes.size(), version, back), ProfileFault::None);
    EXPECT_EQ(version, 1u);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(back[i].id, items[i].id);
        EXPECT_EQ(back[i].value, items[i].value);
    }
}

}  // namespace
