// The .oc file layout and the reader's tolerance, natively.
#include <gtest/gtest.h>

#include "oc/ClOcProfileFormat.h"

namespace {

// Builds the 12-byte header: four magic bytes, then the version and the count as words stored low
// byte first.
std::vector<uint8_t> Header(const char* magic, uint32_t version, uint32_t count) {
    std::vector<uint8_t> b(magic, magic + 4);
    for (uint32_t v : {version, count})
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return b;
}

// Appends records whose id and value both grow with r, so the reader's output shows which records
// it took and in what order.
std::vector<uint8_t> WithRecords(std::vector<uint8_t> bytes, uint32_t records) {
    for (uint32_t r = 0; r < records; ++r)
        for (uint32_t v : {0x03010011u + r, 100u + r})
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return bytes;
}

bool Read(const std::vector<uint8_t>& bytes, uint32_t& version, ClOcItemValueList& items) {
    MemoryProfileSource source(bytes.data(), bytes.size());
    return ReadProfile(source, version, items);
}

TEST(ProfileFormatTest, ReaderCases) {
    // The cases show the reader's tolerance: it refuses fewer than 12 bytes and any version above
    // 1, but takes any magic and version 0, and reads the smaller of the count and the whole
    // records present, ignoring a trailing partial record and records past the count.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
        size_t records;
    } cases[] = {
        {"12 bytes, count 0", Header("VDOC", 1, 0), true, 0},
        {"version 0", WithRecords(Header("VDOC", 0, 1), 1), true, 1},
        {"version 2", WithRecords(Header("VDOC", 2, 1), 1), false, 0},
        {"wrong magic", WithRecords(Header("XXXX", 1, 2), 2), true, 2},
        {"count 3, two records", WithRecords(Header("VDOC", 1, 3), 2), true, 2},
        {"count far beyond the file", WithRecords(Header("VDOC", 1, 0xFFFFFFFF), 1), true, 1},
        {"half a record more", [] { auto b = WithRecords(Header("VDOC", 1, 2), 1); b.resize(b.size() + 5, 7); return b; }(), true, 1},
        {"count 1, three records", WithRecords(Header("VDOC", 1, 1), 3), true, 1},
        {"11 bytes", [] { auto b = Header("VDOC", 1, 0); b.pop_back(); return b; }(), false, 0},
        {"magic only", std::vector<uint8_t>{'V', 'D', 'O', 'C'}, false, 0},
        {"nothing", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t version = 99;
        ClOcItemValueList items;
        EXPECT_EQ(Read(c.bytes, version, items), c.loads);
        if (!c.loads) continue;
        ASSERT_EQ(items.size(), c.records);
        for (size_t i = 0; i < items.size(); ++i) {
            // Each item must match WithRecords' pattern at its own index, so a reader that skipped
            // or repeated a record fails.
            EXPECT_EQ(items[i].id, 0x03010011u + i);
            EXPECT_EQ(items[i].value, 100u + i);
        }
    }
}

TEST(ProfileFormatTest, EncodingIsLittleEndianAndRoundTrips) {
    const ClOcItemValueList items = {{0x03010011, 110}, {0x03000013, 8}, {0x03000013, 9}, {0x03020012, 0x01020304}};
    const std::vector<uint8_t> bytes = EncodeProfile(items);
    // Four records after the 12-byte header: 12 + 32 = 44 bytes.
    ASSERT_EQ(bytes.size(), 12 + 8 * items.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), Header("VDOC", 1, 4));
    // The last value, 0x01020304, ends the file as bytes 4, 3, 2, 1, low byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{4, 3, 2, 1}));
    uint32_t version = 0;
    ClOcItemValueList back;
    ASSERT_TRUE(Read(bytes, version, back));
    EXPECT_EQ(version, 1u);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(back[i].id, items[i].id);
        EXPECT_EQ(back[i].value, items[i].value);
    }
}

}  // namespace
