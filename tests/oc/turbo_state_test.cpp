// The turbo state's file layout and the reader's refusals, natively; and what a written list
// should leave on the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "oc/TurboState.h"
#include "oc/WrittenValues.h"

namespace {

// Item ids shared by the cases; kRatio appears twice in the sample's normal list.
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kRatio = 0x03000013;
constexpr uint32_t kSelector = 0x030600F0;

// A state in the layout with no clean-end field; the File kind makes the path part of the bytes,
// and the two lists differ in length.
TurboState Sample() {
    TurboState state;
    state.savedAt = 0x01D9A1B2C3D4E5F6;
    state.profile = TurboProfile::File;
    state.profilePath = "C:\\ProgramData\\VELD OC Profiles\\fast.oc";
    state.normal = {{kRatio, 10}, {kRatio, 10}, {kFsb, 100}, {kVcore, 25}};
    state.applied = {{kFsb, 125}, {kVcore, 41}};
    return state;
}

bool Decode(const std::vector<uint8_t>& bytes, TurboState& state) { return DecodeTurboState(bytes.data(), bytes.size(), state); }

// Compares order and content pair by pair, so a reader that merged the repeated ratio pairs fails.
bool SamePairs(const ClOcItemValueList& a, const ClOcItemValueList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].value != b[i].value) return false;
    return true;
}

// Stores the value low byte first over four existing bytes; at + 4 must not exceed the vector's
// size.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// The bytes with a new CRC, so that only the change under test can make them fail.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    // The CRC is the last word over every byte before it, so it is computed over size - 4 bytes
    // and written over the final four.
    PutWord(bytes, bytes.size() - 4, Crc32(bytes.data(), bytes.size() - 4));
    return bytes;
}

TEST(TurboStateFormat, RoundTripsLittleEndianWithItsCrc) {
    const TurboState state = Sample();
    const std::vector<uint8_t> bytes = EncodeTurboState(state);
    const size_t pathLength = state.profilePath.size();
    // This layout has a 28-byte header ending in the path length, then the path, the normal count
    // and four pairs, the applied count and two pairs, and the CRC: 28 + 39 + 4 + 32 + 4 + 16 + 4
    // = 127 bytes.
    ASSERT_EQ(bytes.size(), 28 + pathLength + 4 + 8 * 4 + 4 + 8 * 2 + 4);
    // Magic, then version 1 stored low byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'V', 'N', 'T', 'S', 1, 0, 0, 0}));
    // savedAt as a 64-bit word, low byte F6 first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16),
              (std::vector<uint8_t>{0xF6, 0xE5, 0xD4, 0xC3, 0xB2, 0xA1, 0xD9, 0x01}));
    const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<uint8_t>{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
    TurboState back;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.savedAt, state.savedAt);
    EXPECT_EQ(back.profile, state.profile);
    EXPECT_EQ(back.profilePath, state.profilePath);
    EXPECT_TRUE(SamePairs(back.normal, state.normal));
    EXPECT_TRUE(SamePairs(back.applied, state.applied));
}

TEST(TurboStateFormat, CrcIsTheCommonOne) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(TurboStateFormat, EveryCutOfAValidFileIsRefused) {
    const std::vector<uint8_t> bytes = EncodeTurboState(Sample());
    // Every proper prefix, the empty one included, must be refused.
    for (size_t length = 0; length < bytes.size(); ++length) {
        TurboState state;
        EXPECT_FALSE(DecodeTurboState(bytes.data(), length, state)) << length;
    }
}

TEST(TurboStateFormat, EveryFlippedBitIsRefused) {
    const std::vector<uint8_t> bytes = EncodeTurboState(Sample());
    // Each single bit, the CRC's included; a CRC-32 detects any single-bit change, so every flip
    // must be refused.
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::vector<uint8_t> damaged = bytes;
        damaged[bit / 8] ^= uint8_t(1 << (bit % 8));
        TurboState state;
        EXPECT_FALSE(Decode(damaged, state)) << bit;
    }
}

// Damage that a CRC of its own does not hide.
TEST(TurboStateFormat, SealedDamageIsRefused) {
    const std::vector<uint8_t> valid = EncodeTurboState(Sample());
    // The normal count word follows the header and path: offset 28 + 39 = 67 in the sample.
    const size_t normalCount = 28 + Sample().profilePath.size();
    // All cases except the last two are resealed, so only the reader's own checks can refuse them:
    // versions 2 and 0 are both unknown here; the profile kind sits at 16 and the path length at
    // 24; counts of 5 and 3 against four pairs show the count must match the bytes left.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another magic", [&] { auto b = valid; b[0] = 'X'; return Resealed(b); }()},
        {"version 2", [&] { auto b = valid; PutWord(b, 4, 2); return Resealed(b); }()},
        {"version 0", [&] { auto b = valid; PutWord(b, 4, 0); return Resealed(b); }()},
        {"profile kind 2", [&] { auto b = valid; PutWord(b, 16, 2); return Resealed(b); }()},
        {"path longer than the file", [&] { auto b = valid; PutWord(b, 24, 0xFFFFFFF0); return Resealed(b); }()},
        {"normal count far beyond the file", [&] { auto b = valid; PutWord(b, normalCount, 0x7FFFFFFF); return Resealed(b); }()},
        {"normal count one too many", [&] { auto b = valid; PutWord(b, normalCount, 5); return Resealed(b); }()},
        {"normal count one too few", [&] { auto b = valid; PutWord(b, normalCount, 3); return Resealed(b); }()},
        {"a byte more", [&] { auto b = valid; b.insert(b.end() - 4, 0); return Resealed(b); }()},
        {"a profile file", std::vector<uint8_t>{'V', 'D', 'O', 'C', 1, 0, 0, 0, 1, 0, 0, 0, 0x11, 0, 1, 3, 110, 0, 0, 0}},
        {"text", [] { const std::string t = "[Turbo]\r\nFSB=110\r\n"; return std::vector<uint8_t>(t.begin(), t.end()); }()},
    };
    for (const auto& c : cases) {
        TurboState state;
        EXPECT_FALSE(Decode(c.bytes, state)) << c.what;
    }
}

// The seeds of the fuzzer are whole states: each reads and writes back to the same bytes.
TEST(TurboStateFormat, FuzzerSeedsAreValidStates) {
    size_t seeds = 0;
    // Each seed must read and then be written back byte for byte, so no seed holds bytes the
    // writer would not produce.
    for (const auto& entry : std::filesystem::directory_iterator(TURBO_STATE_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        TurboState state;
        ASSERT_TRUE(Decode(bytes, state)) << entry.path();
        EXPECT_EQ(EncodeTurboState(state), bytes) << entry.path();
        ++seeds;
    }
    EXPECT_GE(seeds, 2u);
}

TEST(ValuesAfterWrite, TheWritersRulesPerItem) {
    // The shapes differ in the second and third fields: per the cases, a false second field drops
    // the ratio, and a false third field writes one pair, the first listed, for all 4 entries.
    const RatioShape perEntry{kRatio, true, true, 4};
    const RatioShape shared{kRatio, true, false, 4};
    const RatioShape hidden{kRatio, false, true, 4};
    // Traced: ratio pairs first, with the last value 9 filling the unlisted entries up to four;
    // then FSB from its first pair; then the other items in the order they first appear, each with
    // its last value.
    const struct {
        const char* what;
        ClOcItemValueList list;
        RatioShape ratio;
        ClOcItemValueList expected;
    } cases[] = {
        {"nothing", {}, perEntry, {}},
        {"ratio entries first, the last value repeated", {{kVcore, 30}, {kRatio, 8}, {kRatio, 9}, {kFsb, 110}}, perEntry,
         {{kRatio, 8}, {kRatio, 9}, {kRatio, 9}, {kRatio, 9}, {kFsb, 110}, {kVcore, 30}}},
        {"one ratio for every entry", {{kRatio, 8}, {kRatio, 9}}, shared, {{kRatio, 8}}},
        {"a hidden ratio is not written", {{kRatio, 8}, {kDram, 2}}, hidden, {{kDram, 2}}},
        {"the first FSB pair only", {{kFsb, 110}, {kDram, 2}, {kFsb, 120}, {0x04010011, 7}}, perEntry, {{kFsb, 110}, {kDram, 2}}},
        {"the last pair of an item", {{kDram, 2}, {kVcore, 30}, {kDram, 5}}, perEntry, {{kDram, 5}, {kVcore, 30}}},
        {"not the entry selector", {{kSelector, 3}, {kDram, 2}}, perEntry, {{kDram, 2}}},
        {"ids of other groups as they are", {{0x7F000001, 9}}, perEntry, {{0x7F000001, 9}}},
    };
    for (const auto& c : cases) EXPECT_TRUE(SamePairs(ValuesAfterWrite(c.list, c.ratio), c.expected)) << c.what;
}

// Entries that differ from one another: after any write the selector's entry 255 leaves the last
// value in all of them; each keeps its own only where the board held the list's values already.
TEST(RatioLeftByWrite, EveryEntryTakesTheLastValueOnceAnyEntryWasWritten) {
    // The fifth field is set where the ratio has a selector.
    const RatioShape selected{kRatio, true, true, 4, true};
    const RatioShape single{kRatio, true, true, 1, false};
    const RatioShape shared{kRatio, true, false, 4, true};
    using Values = std::vector<uint32_t>;
    // Traced: {4,4,9,4} against found {4,4,4,4} differs, so a write happened and all entries are
    // left at the last value, 4; equal lists mean nothing was written; a refused write compares
    // the same way, so {5,6,7,8} against {4,4,4,4} gives {8,8,8,8}.
    const struct {
        const char* what;
        Values listed, found;
        RatioShape ratio;
        Values left;
    } cases[] = {
        {"one entry written: all at the last value", {4, 4, 9, 4}, {4, 4, 4, 4}, selected, {4, 4, 4, 4}},
        {"every entry its own value, all written", {5, 6, 7, 8}, {8, 8, 8, 8}, selected, {8, 8, 8, 8}},
        {"the board held them already: nothing written", {5, 6, 7, 8}, {5, 6, 7, 8}, selected, {5, 6, 7, 8}},
        {"a refused write: compared with what the writer leaves", {5, 6, 7, 8}, {4, 4, 4, 4}, selected, {8, 8, 8, 8}},
        {"no selector: the one entry as listed", {7}, {3}, single, {7}},
        {"one value for every entry", {6}, {2}, shared, {6}},
        {"no ratio in the list", {}, {4, 4, 4, 4}, selected, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(RatioLeftByWrite(c.listed, c.found, c.ratio), c.left) << c.what;
}

}  // namespace
