// The item model on records built in the virtual board's package encoding, natively under sanitizers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <random>

#include "support/Records.h"

namespace {

using Strings = std::vector<std::string>;

class BiosItemTest : public ::testing::Test {
protected:
    // Messages are recorded across tests, so they are cleared before each one, leaving only that
    // test's own.
    void SetUp() override { CurrentMessages().shown.clear(); }

    // The record's first element, the id, decides which item class NewItemForId creates.
    std::unique_ptr<BiosItem> Load(const std::vector<RecordElement>& record, bool expectLoaded = true) {
        const std::vector<uint8_t> bytes = RecordBytes(record);
        std::unique_ptr<BiosItem> item = NewItemForId(record[0].value, RecordingEnv());
        EXPECT_EQ(item->Load(bytes.data(), uint32_t(bytes.size())), expectLoaded);
        return item;
    }
    const std::vector<std::pair<std::string, std::string>>& Shown() const { return CurrentMessages().shown; }
};

struct ConversionCase {
    uint32_t id;
    int32_t base, exponent, step;
    Strings extras;
    uint32_t index;
    int32_t numerator, denominator;
    const char* text;
};

TEST_F(BiosItemTest, NumberItemsConvertIndexesToRationalsValuesAndText) {
    // The value is (base + index * step) over a denominator set by the type byte in the id. For
    // example, 1250 + 3 * 10 = 1280 over 1000 gives "1.28", and -3 + 5 * 1 = 2 over 1 gives "2".
    // With one extra string, index 1 is the first number: 10000 over 100 is "100".
    const ConversionCase cases[] = {
        {0x03020012, 1250, 0, 10, {}, 3, 1280, 1000, "1.28"},         // type 2: three places
        {0x03000099, 125, -2, 5, {}, 1, 130, 100, "1.30"},            // exponent from the base word
        {0x03020099, 50, 0, 1, {}, 0, 50, 1000, "0.050"},             // below 1, three digits
        {0x03000099, -125, -2, 5, {}, 0, -125, 100, "-1.25"},         // negative
        {0x03010011, 10000, 0, 100, {}, 100, 20000, 100, "200"},      // type 1, trailing zeros drop the digits
        {0x030C0099, 1100, 0, 5, {}, 25, 1225, 1000, "1.225"},        // type 12 as type 2
        {0x03030099, 12345, 0, 1, {}, 0, 12345, 10000, "1.2345"},     // type 3: four places
        {0x03010016, 10000, 0, 100, {"Auto"}, 1, 10000, 100, "100"},  // first numeric index after an extra string
        {0x03000099, -3, 0, 1, {}, 5, 2, 1, "2"},                     // crosses zero
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto item = Load(NumberRecord(c.id, c.base, c.exponent, c.step, 400, c.extras));
        int32_t num = 0, den = 0;
        item->IndexToRational(c.index, num, den);
        EXPECT_EQ(num, c.numerator);
        EXPECT_EQ(den, c.denominator);
        EXPECT_DOUBLE_EQ(item->IndexToValue(c.index), double(c.numerator) / c.denominator);
        EXPECT_EQ(item->IndexToString(c.index), c.text);
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BiosItemTest, ExtraStringsComeFirstAndCountAsIndexes) {
    const auto item = Load(NumberRecord(0x03020012, 1250, 0, 10, 5, {"Auto", "Manual"}));
    // The 5 numeric values plus 2 extra strings make 7 indexes.
    EXPECT_EQ(item->GetIndexCount(), 7u);
    EXPECT_EQ(item->IndexToString(0), "Auto");
    EXPECT_EQ(item->IndexToString(1), "Manual");
    EXPECT_EQ(item->IndexToString(2), "1.25");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(BiosItemTest, ConvertingAnExtraStringToANumberWarnsAndUsesTheNegativeIndex) {
    const auto item = Load(NumberRecord(0x03020012, 1250, 0, 10, 5, {"Auto", "Manual"}));
    int32_t num = 0, den = 0;
    item->IndexToRational(0, num, den);
    // Index 0 lies two places before the first numeric index, so its value is 1250 - 2 * 10 =
    // 1230.
    EXPECT_EQ(num, 1250 - 2 * 10);
    EXPECT_EQ(den, 1000);
    // Index 1 lies one place before the first numeric index, so 1240 / 1000 = 1.24. Each
    // conversion records its own warning.
    EXPECT_DOUBLE_EQ(item->IndexToValue(1), 1.24);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Can not convert extra string to value", "IndexToRational Fail"},
        {"Can not convert extra string to value", "IndexToValue Fail"}};
    EXPECT_EQ(Shown(), expected);
}

TEST_F(BiosItemTest, BooleanItemsHaveNoChoicesAndRefuseConversions) {
    // A boolean record holds id, name, flags and record index, with nothing after them.
    const auto item = Load({Int(0x03070022), Text("Tuning"), Int(0), Int(1)});
    EXPECT_EQ(item->GetIndexCount(), 0u);
    EXPECT_EQ(item->GetRecordIndex(), 1);
    int32_t num = 7, den = 9;
    item->IndexToRational(0, num, den);
    // A refused conversion leaves the output arguments untouched.
    EXPECT_EQ(num, 7);
    EXPECT_EQ(den, 9);
    EXPECT_EQ(item->IndexToValue(0), 0.0);
    EXPECT_EQ(item->IndexToString(0), "");
    // The id appears in hex without its leading zero.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Item[3070022] does not supports IndexToRational", "BiosItem"},
        {"Item[3070022] does not supports IndexToValue", "BiosItem"},
        {"Item[3070022] does not supports IndexToString", "BiosItem"}};
    EXPECT_EQ(Shown(), expected);
}

TEST_F(BiosItemTest, StringItemsGiveTheirChoicesAndNothingBeyondThem) {
    const auto item = Load({Int(0x03080021), Text("Spread"), Int(0), Int(1), Int(2), Text("Disabled"), Text("Enabled")});
    EXPECT_EQ(item->GetIndexCount(), 2u);
    EXPECT_EQ(item->GetRecordIndex(), 1);
    EXPECT_EQ(item->IndexToString(1), "Enabled");
    // Past the last choice, and at the largest index, the text is empty.
    EXPECT_EQ(item->IndexToString(2), "");
    EXPECT_EQ(item->IndexToString(0xFFFFFFFF), "");
    EXPECT_EQ(item->IndexToValue(0), 0.0);
    // Only the IndexToValue call records a message. The out-of-range string lookups stay silent.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].second, "BiosItem");
}

TEST_F(BiosItemTest, RecordsThatDoNotFitFailToLoad) {
    const struct {
        const char* what;
        std::vector<RecordElement> record;
        uint32_t indexCount;
    } cases[] = {
        {"two elements", {Int(0x03020012), Text("x")}, 0},
        {"number without its count", {Int(0x03020012), Text("x"), Int(0), Int(0), Int(1), Int(1)}, 0},
        {"zero extra strings", {Int(0x03020012), Text("x"), Int(0), Int(0), Int(1), Int(1), Int(4), Int(0), Text("a")}, 4},
        {"more extra strings than elements", {Int(0x03020012), Text("x"), Int(0), Int(0), Int(1), Int(1), Int(4), Int(2), Text("a")}, 4},
        {"extra count without strings", {Int(0x03020012), Text("x"), Int(0), Int(0), Int(1), Int(1), Int(4), Int(1)}, 4},
        {"string item with no choices", {Int(0x03080021), Text("x"), Int(0), Int(0), Int(0), Text("a")}, 0},
        {"more choices than elements", {Int(0x03080021), Text("x"), Int(0), Int(0), Int(3), Text("a"), Text("b")}, 0},
        {"string item without choice list", {Int(0x03080021), Text("x"), Int(0), Int(0)}, 0},
        {"boolean without its index", {Int(0x03070022), Text("x"), Int(0)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto item = Load(c.record, false);
        // Even a failed load keeps the index count it had read by then.
        EXPECT_EQ(item->GetIndexCount(), c.indexCount);
        // The id is kept only when the record had at least three elements.
        EXPECT_EQ(item->Id(), c.record.size() >= 3 ? c.record[0].value : 0u);
    }
}

TEST_F(BiosItemTest, ItemsKeepTheirOwnCopyOfTheRecord) {
    // The third element carries the hidden flag.
    std::vector<uint8_t> bytes = RecordBytes({Int(0x03080021), Text("Spread Spectrum"), Int(kHiddenItemFlag), Int(0), Int(1), Text("Off")});
    BiosStringItem item(RecordingEnv());
    ASSERT_TRUE(item.Load(bytes.data(), uint32_t(bytes.size())));
    // The caller's buffer is overwritten after the load. The item still reads the name, the choice
    // and the flag from its own copy.
    std::fill(bytes.begin(), bytes.end(), 0xEE);
    EXPECT_STREQ(item.Name(), "Spread Spectrum");
    EXPECT_EQ(item.IndexToString(0), "Off");
    EXPECT_TRUE(IsItemHidden(item));
    EXPECT_EQ(item.RecordSize(), uint32_t(bytes.size()));
}

TEST_F(BiosItemTest, TheClassNibbleEightCannotHaveExtraStrings) {
    // The type byte 82 carries the class nibble 8. The same item with 02 does not.
    EXPECT_TRUE(Load(NumberRecord(0x03820012, 1, 0, 1, 2))->CannotHaveExtraString());
    EXPECT_FALSE(Load(NumberRecord(0x03020012, 1, 0, 1, 2))->CannotHaveExtraString());
}

// A block whose header claims more than it holds, and a size beyond the buffer, stay inside the copy.
TEST_F(BiosItemTest, DamagedRecordsAreReadOnlyAsFarAsTheyHold) {
    std::vector<uint8_t> bytes = RecordBytes(NumberRecord(0x03020012, 1250, 0, 10, 5, {"Auto"}));
    // The element count claims 255 elements, far more than the record holds.
    bytes[8] = 0xFF;  // element count
    // Bytes 4 and 5 are the little-endian block size: 0x1000 = 4096. That claims more than the
    // buffer holds, yet the load still succeeds on what is really there.
    bytes[4] = 0x00;  // block size 4096
    bytes[5] = 0x10;
    const auto item = NewItemForId(0x03020012, RecordingEnv());
    EXPECT_TRUE(item->Load(bytes.data(), uint32_t(bytes.size())));
    EXPECT_EQ(item->IndexToString(0), "Auto");
    // A size of zero fails, with or without a buffer.
    EXPECT_FALSE(NewItemForId(0x03020012, RecordingEnv())->Load(bytes.data(), 0));
    EXPECT_FALSE(NewItemForId(0x03020012, RecordingEnv())->Load(nullptr, 0));  // found by the fuzzer
}

TEST(BiosItemDeathTest, LoadingASecondRecordIsAProgrammingError) {
    const std::vector<uint8_t> bytes = RecordBytes(NumberRecord(0x03020012, 1250, 0, 10, 5));
    BiosNumberItem item(RecordingEnv());
    ASSERT_TRUE(item.Load(bytes.data(), uint32_t(bytes.size())));
    // The message pattern matches the assertion that the item holds no record yet.
    EXPECT_DEATH(item.Load(bytes.data(), uint32_t(bytes.size())), "Assertion .!m_record. failed");
}

// The text conversion follows the C library's fcvt; glibc's is the reference.
TEST(FixedDigitsTest, AgreesWithTheCLibraryFcvt) {
    // A fixed seed makes every run check the same 20000 values.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int32_t> numerators(-5000000, 5000000);
    for (int n = 0; n < 20000; ++n) {
        // The first 100 numerators are -50 to 49, which covers zero and small values around it.
        const int32_t num = n < 100 ? n - 50 : numerators(random);
        static const double denominators[] = {1, 100, 1000, 10000};
        // The denominators cycle through 1, 100, 1000 and 10000, and the digit counts cycle
        // through 0 to 6.
        const double value = double(num) / denominators[n % 4];
        const uint32_t digits = uint32_t(n % 7);
        int point = 0, refPoint = 0, refSign = 0;
        bool negative = false;
        const std::string mine = FixedDigits(value, digits, point, negative);
        const std::string reference = fcvt(value, int(digits), &refPoint, &refSign);
        ASSERT_EQ(mine, reference) << value << " with " << digits;
        ASSERT_EQ(point, refPoint) << value << " with " << digits;
        // The sign of zero is not compared.
        if (value != 0) ASSERT_EQ(negative, refSign != 0) << value;
    }
}

TEST(FixedDigitsTest, PutsThePointAndTheSignIntoTheDigits) {
    const struct {
        double value;
        uint32_t digits;
        const char* text;
    } cases[] = {{0.05, 3, "0.050"}, {1.28, 2, "1.28"}, {200, 0, "200"}, {-0.004, 2, "-0.00"}, {0, 2, "0.00"},
                 {0.3, 0, "0"},      {-12.5, 1, "-12.5"}, {1e-7, 3, "0.000"}};
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.digits), c.text) << c.value;
}

}  // namespace
