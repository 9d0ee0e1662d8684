// The stand-in's package encoding: what a caller walks, and that a damaged block is never left.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/AcpiPackage.h"

namespace {

using namespace acpipkg;

// A block as the interface hands it over: in a buffer of kPackageMax bytes.
std::vector<uint8_t> InBuffer(std::vector<uint8_t> bytes) {
    // Zero padding up to kPackageMax means a damaged size field that points past the encoded bytes
    // still lands inside the vector. Any input longer than kPackageMax would be cut to that
    // length.
    bytes.resize(kPackageMax, 0);
    return bytes;
}

// Holds four elements: an integer, a text, an empty text and an all-ones integer. The byte offsets
// in the damage cases below depend on this exact order.
std::vector<uint8_t> Sample() {
    PackageBuilder b;
    b.AddInt(0x03010011);
    b.AddString("FSB Frequency");
    b.AddString("");
    b.AddInt(0xFFFFFFFF);
    return b.Bytes();
}

// Writes v in little-endian order, so 0x12345678 stored at 4 puts 0x78 at byte 4 and 0x12 at byte
// 7.
void Store32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(AcpiPackageTest, WalksIntegersAndTextsInOrder) {
    const std::vector<uint8_t> block = InBuffer(Sample());
    ASSERT_EQ(ElementCount(block.data()), 4u);
    const void* e = FirstElement(block.data());
    EXPECT_EQ(DataAsInt(ElementData(e)), 0x03010011u);
    e = NextElement(e);
    EXPECT_STREQ(DataAsText(ElementData(e)), "FSB Frequency");
    e = NextElement(e);
    EXPECT_STREQ(DataAsText(ElementData(e)), "");
    e = NextElement(e);
    EXPECT_EQ(DataAsInt(ElementData(e)), 0xFFFFFFFFu);
    // The walk stops after the element count is used up, not at the zero padding.
    EXPECT_EQ(NextElement(e), nullptr);
}

TEST(AcpiPackageTest, NullAndEmptyAreHarmless) {
    EXPECT_EQ(FirstElement(nullptr), nullptr);
    EXPECT_EQ(ElementCount(nullptr), 0u);
    EXPECT_EQ(NextElement(nullptr), nullptr);
    EXPECT_EQ(ElementData(nullptr), nullptr);
    EXPECT_EQ(DataAsInt(nullptr), 0u);
    EXPECT_STREQ(DataAsText(nullptr), "");
    // A builder with no elements still yields a block, whose count reads as zero.
    const std::vector<uint8_t> empty = InBuffer(PackageBuilder().Bytes());
    EXPECT_EQ(ElementCount(empty.data()), 0u);
    EXPECT_EQ(FirstElement(empty.data()), nullptr);
}

TEST(AcpiPackageTest, ElementsBeyondTheLimitMakeNoBlock) {
    PackageBuilder b;
    // A text of kPackageMax characters cannot fit beside the header, so Bytes() returns nothing
    // rather than a cut-short block.
    b.AddString(std::string(kPackageMax, 'x'));
    EXPECT_TRUE(b.Bytes().empty());
}

// Each damage and how many elements remain reachable.
TEST(AcpiPackageTest, DamagedBlocksYieldOnlyTheElementsThatFit) {
    // at is the byte offset overwritten with value, and reachable is how many elements
    // ElementCount must still report. The case names place the header fields at offsets 0, 4 and 8
    // and the first element's fields from 12.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
        uint32_t reachable;
    } cases[] = {
        {"wrong magic", 0, 0x12345678, 0},
        {"size beyond the limit", 4, kPackageMax + 1, 0},
        {"size below the header", 4, 4, 0},
        {"size cuts the second element", 4, 12 + 16 + 8, 1},
        {"count claims more", 8, 1000, 4},
        {"count claims fewer", 8, 2, 2},
        {"first element's offset", 12, 0, 0},
        {"first area past the end", 16, 0x7FFFFFF0, 0},
        {"first area unaligned", 16, 6, 0},
        {"second element's offset", 12 + 16, 12, 1},
        {"text without terminator", 12 + 16 + 8 + 12, 0x41414141, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> block = InBuffer(Sample());
        Store32(block, c.at, c.value);
        // The count is the number of elements that can really be reached, not the number the
        // header claims.
        EXPECT_EQ(ElementCount(block.data()), c.reachable);
        uint32_t walked = 0;
        // Every data pointer handed out must lie inside the buffer with four readable bytes after
        // it, whatever the damage.
        for (const void* e = FirstElement(block.data()); e; e = NextElement(e)) {
            const auto* data = static_cast<const uint8_t*>(ElementData(e));
            EXPECT_GE(data, block.data());
            EXPECT_LT(data + 4, block.data() + block.size());
            ++walked;
        }
        EXPECT_GE(walked, c.reachable);
    }
}

}  // namespace
