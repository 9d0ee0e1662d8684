// The turbo state's file layout, the earlier version's files and the reader's refusals, natively;
// what a written list should leave on the board; and a saved state reconciled with the board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "oc/TurboReconcile.h"
#include "oc/TurboState.h"
#include "oc/WrittenValues.h"

namespace {

// Item ids shared by the cases below; kRatio is the item listed as several pairs, one per entry,
// and kSelector is a pair the writer drops.
constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015, kRatio = 0x03000013;
constexpr uint32_t kSelector = 0x030600F0;

// A state that fills the fields the layout carries: a clean end, the File kind so that a path is
// written, a normal list of four pairs with a repeated ratio pair, and an applied list of two, so
// the two counts and their runs of pairs differ in length.
TurboState Sample() {
    TurboState state;
    state.savedAt = 0x01D9A1B2C3D4E5F6;
    state.cleanEnd = true;
    state.profile = TurboProfile::File;
    state.profilePath = "C:\\ProgramData\\VELD OC Profiles\\fast.oc";
    state.normal = {{kRatio, 10}, {kRatio, 10}, {kFsb, 100}, {kVcore, 25}};
    state.applied = {{kFsb, 125}, {kVcore, 41}};
    return state;
}

// Hands the reader the whole vector; the test that cuts a file calls DecodeTurboState itself with
// a shorter length.
bool Decode(const std::vector<uint8_t>& bytes, TurboState& state) { return DecodeTurboState(bytes.data(), bytes.size(), state); }

// Compares order as well as content, pair by pair on id and value, so a reader that reorders or
// merges the repeated ratio pairs fails.
bool SamePairs(const ClOcItemValueList& a, const ClOcItemValueList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].value != b[i].value) return false;
    return true;
}

// Stores the value low byte first over four existing bytes at offset at; it indexes without
// growing the vector, so at + 4 must not exceed its size.
void PutWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// The bytes with a new CRC, so that only the change under test can make them fail.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    // The CRC is the last word and covers every byte before it, so it is computed over size - 4
    // bytes and written over those last four.
    PutWord(bytes, bytes.size() - 4, Crc32(bytes.data(), bytes.size() - 4));
    return bytes;
}

// The state as the earlier version wrote it: version 1, no end word.
std::vector<uint8_t> FirstVersion(const TurboState& state) {
    // Starts from the current layout and turns it into the earlier one, so both versions of a case
    // carry the same fields.
    std::vector<uint8_t> bytes = EncodeTurboState(state);
    PutWord(bytes, 4, 1);
    // Bytes 16 to 19 hold the clean-end word, which the earlier layout lacks; removing them moves
    // every later field four bytes forward, and the CRC must then be computed again over the
    // shorter file.
    bytes.erase(bytes.begin() + 16, bytes.begin() + 20);
    return Resealed(bytes);
}

// Both versions of the sample: every refusal below holds for each.
std::vector<std::vector<uint8_t>> BothVersions() { return {EncodeTurboState(Sample()), FirstVersion(Sample())}; }

TEST(TurboStateFormat, RoundTripsLittleEndianWithItsCrc) {
    const TurboState state = Sample();
    const std::vector<uint8_t> bytes = EncodeTurboState(state);
    const size_t pathLength = state.profilePath.size();
    // The sample's path has 39 characters: a 32-byte header ending in the path length, the path,
    // the normal count and four 8-byte pairs, the applied count and two pairs, then the CRC, so 32
    // + 39 + 4 + 32 + 4 + 16 + 4 = 131 bytes.
    ASSERT_EQ(bytes.size(), 32 + pathLength + 4 + 8 * 4 + 4 + 8 * 2 + 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{'V', 'N', 'T', 'S', 2, 0, 0, 0}));
    // savedAt is a 64-bit word stored low byte first, so its lowest byte F6 leads.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16),
              (std::vector<uint8_t>{0xF6, 0xE5, 0xD4, 0xC3, 0xB2, 0xA1, 0xD9, 0x01}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 24), (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}))
        << "the clean end, then the profile kind";
    // The path follows the 32-byte header as raw characters with no terminator; its length comes
    // from the word before it.
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 32 + long(pathLength)), state.profilePath);
    const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    // The trailing CRC is stored low byte first like every other word.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<uint8_t>{uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
    TurboState back;
    // Reading back every field, the duplicate ratio pair included, shows that the reader takes the
    // layout the writer made.
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.savedAt, state.savedAt);
    EXPECT_TRUE(back.cleanEnd);
    EXPECT_EQ(back.profile, state.profile);
    EXPECT_EQ(back.profilePath, state.profilePath);
    EXPECT_TRUE(SamePairs(back.normal, state.normal));
    EXPECT_TRUE(SamePairs(back.applied, state.applied));
}

// The earlier version's file reads as it was written, with no clean end on record; written
// again, it takes the current layout.
TEST(TurboStateFormat, TheEarlierVersionReadsWithoutACleanEnd) {
    const std::vector<uint8_t> bytes = FirstVersion(Sample());
    // The earlier file is the current one without its four-byte end word: 127 bytes for the sample
    // against 131.
    ASSERT_EQ(bytes.size(), EncodeTurboState(Sample()).size() - 4);
    TurboState back;
    ASSERT_TRUE(Decode(bytes, back));
    // Having no end word reads as no clean end, whatever the state held when it was written.
    EXPECT_FALSE(back.cleanEnd);
    EXPECT_EQ(back.savedAt, Sample().savedAt);
    EXPECT_EQ(back.profile, TurboProfile::File);
    EXPECT_EQ(back.profilePath, Sample().profilePath);
    EXPECT_TRUE(SamePairs(back.normal, Sample().normal));
    EXPECT_TRUE(SamePairs(back.applied, Sample().applied));
    // Setting the one field the earlier layout cannot carry makes the written bytes equal the
    // current sample's, which shows that every other field came through.
    back.cleanEnd = true;
    EXPECT_EQ(EncodeTurboState(back), EncodeTurboState(Sample()));
}

TEST(TurboStateFormat, CrcIsTheCommonOne) {
    const std::string check = "123456789";
    // 0xCBF43926 is the well-known check value of the usual reflected CRC-32 over these nine
    // digits, so the file's checksum agrees with common tools.
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(TurboStateFormat, EveryCutOfAValidFileIsRefused) {
    for (const std::vector<uint8_t>& bytes : BothVersions())
        for (size_t length = 0; length < bytes.size(); ++length) {
            TurboState state;
            EXPECT_FALSE(DecodeTurboState(bytes.data(), length, state)) << "version " << int(bytes[4]) << ", " << length;
        }
}

TEST(TurboStateFormat, EveryFlippedBitIsRefused) {
    for (const std::vector<uint8_t>& bytes : BothVersions())
        for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
            std::vector<uint8_t> damaged = bytes;
            // Each single bit, the CRC's own bits included; a CRC-32 detects any single-bit
            // change, so the reader must refuse all of them.
            damaged[bit / 8] ^= uint8_t(1 << (bit % 8));
            TurboState state;
            EXPECT_FALSE(Decode(damaged, state)) << "version " << int(bytes[4]) << ", bit " << bit;
        }
}

// Damage that a CRC of its own does not hide.
TEST(TurboStateFormat, SealedDamageIsRefused) {
    const std::vector<uint8_t> valid = EncodeTurboState(Sample());
    const std::vector<uint8_t> first = FirstVersion(Sample());
    // The normal count word follows the header and the path directly: at offset 32 + 39 = 71 in
    // the sample.
    const size_t normalCount = 32 + Sample().profilePath.size();
    // Each case except the last two is resealed, so the CRC passes and only the reader's other
    // checks can refuse it: the version word sets the header length, so a version 1 file with an
    // end word, or a version 2 file without one, must not read; counts of 5 and 3 against the four
    // pairs present show that the count must account for exactly the bytes that are left.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"another magic", [&] { auto b = valid; b[0] = 'X'; return Resealed(b); }()},
        {"version 3", [&] { auto b = valid; PutWord(b, 4, 3); return Resealed(b); }()},
        {"version 0", [&] { auto b = valid; PutWord(b, 4, 0); return Resealed(b); }()},
        {"version 1 with an end word", [&] { auto b = valid; PutWord(b, 4, 1); return Resealed(b); }()},
        {"version 2 without one", [&] { auto b = first; PutWord(b, 4, 2); return Resealed(b); }()},
        {"end word 2", [&] { auto b = valid; PutWord(b, 16, 2); return Resealed(b); }()},
        {"profile kind 2", [&] { auto b = valid; PutWord(b, 20, 2); return Resealed(b); }()},
        {"version 1, profile kind 2", [&] { auto b = first; PutWord(b, 16, 2); return Resealed(b); }()},
        {"path longer than the file", [&] { auto b = valid; PutWord(b, 28, 0xFFFFFFF0); return Resealed(b); }()},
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

// The seeds of the fuzzer are whole states of both versions: each reads, and one of this version
// writes back to the same bytes.
TEST(TurboStateFormat, FuzzerSeedsAreValidStates) {
    // Counts seeds by their version byte; index 0 stays unused, and the assertion on that byte
    // runs before the increment, so the index is 1 or 2 by then.
    size_t seeds[3] = {};
    for (const auto& entry : std::filesystem::directory_iterator(TURBO_STATE_SEEDS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the whole seed as bytes; a seed shorter than five bytes fails Decode before
        // bytes[4] is read.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        TurboState state;
        ASSERT_TRUE(Decode(bytes, state)) << entry.path();
        ASSERT_TRUE(bytes[4] == 1 || bytes[4] == 2) << entry.path();
        // A version 2 seed must be exactly what the writer makes of its state, and a version 1
        // seed exactly what FirstVersion makes of it, so no seed carries bytes the writer would
        // not produce.
        if (bytes[4] == 2) EXPECT_EQ(EncodeTurboState(state), bytes) << entry.path();
        if (bytes[4] == 1) EXPECT_EQ(FirstVersion(state), bytes) << entry.path();
        ++seeds[bytes[4]];
    }
    // At least two seeds of each version.
    EXPECT_GE(seeds[1], 2u);
    EXPECT_GE(seeds[2], 2u);
}

TEST(ValuesAfterWrite, TheWritersRulesPerItem) {
    // The three shapes differ only in the second and third fields: per the cases, a false second
    // field drops the ratio, and a false third field writes one ratio pair, the first one listed;
    // 4 is the entry count.
    const RatioShape perEntry{kRatio, true, true, 4};
    const RatioShape shared{kRatio, true, false, 4};
    const RatioShape hidden{kRatio, false, true, 4};
    // Traced: the ratio pairs come first, and the last listed value, 9, fills the two entries not
    // listed, up to four; FSB follows, from its first pair; the other items keep the order of
    // their first appearance with their last value, so kDram 2 then 5 becomes one pair, 5, in
    // kDram's place. kSelector and id 0x04010011 are dropped, while 0x7F000001 is kept.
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
    // The fifth field is set where the ratio has a selector; single has one entry and no selector,
    // and shared gives every entry one value.
    const RatioShape selected{kRatio, true, true, 4, true};
    const RatioShape single{kRatio, true, true, 1, false};
    const RatioShape shared{kRatio, true, false, 4, true};
    using Values = std::vector<uint32_t>;
    // Traced: listed {4,4,9,4} against found {4,4,4,4} differs in entry 2, so a write happened and
    // every entry is left at the last listed value, 4, not 9. Where listed equals found, nothing
    // is written and each entry keeps its own value. A refused write is judged by the same
    // comparison: {5,6,7,8} against {4,4,4,4} gives {8,8,8,8}.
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

// Each of three items at its turbo value (T), its normal value (N) or another (O): turbo stays on
// while any item holds its turbo value, and only a changed item's normal value gives way.
TEST(TurboReconcile, EveryItemOnItsOwn) {
    // Three items, each written by the switch and readable, whose turbo values 110, 30 and 2 all
    // differ from their normal values 100, 25 and 0.
    const ClOcItemValueList normal = {{kFsb, 100}, {kVcore, 25}, {kDram, 0}};
    const uint32_t turbo[] = {110, 30, 2};
    // The table shows the rule: turbo is on when any item reads its turbo value; an item that
    // reads another value has its normal value replaced by what was read, and its id listed as
    // changed, in list order; T and N leave the normal value as it was.
    const struct {
        const char* holds;
        std::vector<uint32_t> found;
        bool turbo;
        std::vector<uint32_t> normal;
        std::vector<uint32_t> changed;
    } cases[] = {
        {"TTT", {110, 30, 2}, true, {100, 25, 0}, {}},
        {"TTN", {110, 30, 0}, true, {100, 25, 0}, {}},
        {"TTO", {110, 30, 7}, true, {100, 25, 7}, {kDram}},
        {"TNT", {110, 25, 2}, true, {100, 25, 0}, {}},
        {"TNN", {110, 25, 0}, true, {100, 25, 0}, {}},
        {"TNO", {110, 25, 7}, true, {100, 25, 7}, {kDram}},
        {"TOT", {110, 35, 2}, true, {100, 35, 0}, {kVcore}},
        {"TON", {110, 35, 0}, true, {100, 35, 0}, {kVcore}},
        {"TOO", {110, 35, 7}, true, {100, 35, 7}, {kVcore, kDram}},
        {"NTT", {100, 30, 2}, true, {100, 25, 0}, {}},
        {"NTN", {100, 30, 0}, true, {100, 25, 0}, {}},
        {"NTO", {100, 30, 7}, true, {100, 25, 7}, {kDram}},
        {"NNT", {100, 25, 2}, true, {100, 25, 0}, {}},
        {"NNN", {100, 25, 0}, false, {100, 25, 0}, {}},
        {"NNO", {100, 25, 7}, false, {100, 25, 7}, {kDram}},
        {"NOT", {100, 35, 2}, true, {100, 35, 0}, {kVcore}},
        {"NON", {100, 35, 0}, false, {100, 35, 0}, {kVcore}},
        {"NOO", {100, 35, 7}, false, {100, 35, 7}, {kVcore, kDram}},
        {"OTT", {120, 30, 2}, true, {120, 25, 0}, {kFsb}},
        {"OTN", {120, 30, 0}, true, {120, 25, 0}, {kFsb}},
        {"OTO", {120, 30, 7}, true, {120, 25, 7}, {kFsb, kDram}},
        {"ONT", {120, 25, 2}, true, {120, 25, 0}, {kFsb}},
        {"ONN", {120, 25, 0}, false, {120, 25, 0}, {kFsb}},
        {"ONO", {120, 25, 7}, false, {120, 25, 7}, {kFsb, kDram}},
        {"OOT", {120, 35, 2}, true, {120, 35, 0}, {kFsb, kVcore}},
        {"OON", {120, 35, 0}, false, {120, 35, 0}, {kFsb, kVcore}},
        {"OOO", {120, 35, 7}, false, {120, 35, 7}, {kFsb, kVcore, kDram}},
    };
    // Three states for each of three items make 27 combinations; the count keeps the table
    // complete.
    ASSERT_EQ(std::size(cases), 27u);
    for (const auto& c : cases) {
        std::vector<SavedItemOnBoard> items;
        // Fields in order: the normal value, whether the switch wrote the item, its turbo value,
        // whether the board could read it, and the value read.
        for (size_t i = 0; i < normal.size(); ++i) items.push_back({normal[i].value, true, turbo[i], true, c.found[i]});
        const Reconciled r = Reconcile(normal, items);
        EXPECT_EQ(r.turbo, c.turbo) << c.holds;
        // The expected list keeps the normal list's ids and order; only the values come from the
        // case.
        ClOcItemValueList expected = normal;
        for (size_t i = 0; i < expected.size(); ++i) expected[i].value = c.normal[i];
        EXPECT_TRUE(SamePairs(r.normal, expected)) << c.holds;
        EXPECT_EQ(r.changedIds, c.changed) << c.holds;
    }
}

// Items that are not plain: one the board cannot read keeps its normal value and is no turbo; one
// the switch did not write, or wrote with its normal value, is never in turbo; a changed item of
// several pairs (the CPU ratio's entries) is named once.
TEST(TurboReconcile, UnreadUnswitchedAndRepeatedItems) {
    // Traced: an unreadable item keeps 100 and counts for nothing, even beside an item in turbo;
    // an item the switch did not write that reads 30 against 25 is changed; an item whose turbo
    // value equals its normal value 2 cannot show turbo; both ratio entries read 12, so both
    // normal values become 12, and kRatio is listed once.
    const struct {
        const char* what;
        ClOcItemValueList normal;
        std::vector<SavedItemOnBoard> items;
        bool turbo;
        std::vector<uint32_t> normalValues;
        std::vector<uint32_t> changed;
    } cases[] = {
        {"unreadable", {{kFsb, 100}}, {{100, true, 110, false, 0}}, false, {100}, {}},
        {"unreadable beside one in turbo", {{kFsb, 100}, {kDram, 0}}, {{100, true, 110, true, 110}, {0, true, 2, false, 0}}, true, {100, 0}, {}},
        {"not written by the switch, at a value of its own", {{kVcore, 25}}, {{25, false, 0, true, 30}}, false, {30}, {kVcore}},
        {"written with its normal value", {{kNb, 2}}, {{2, true, 2, true, 2}}, false, {2}, {}},
        {"ratio entries changed", {{kRatio, 10}, {kRatio, 10}, {kFsb, 100}},
         {{10, true, 10, true, 12}, {10, true, 10, true, 12}, {100, true, 110, true, 110}}, true, {12, 12, 100}, {kRatio}},
    };
    for (const auto& c : cases) {
        const Reconciled r = Reconcile(c.normal, c.items);
        EXPECT_EQ(r.turbo, c.turbo) << c.what;
        // The size is asserted first, so the loop over r.normal cannot index past normalValues.
        ASSERT_EQ(r.normal.size(), c.normalValues.size()) << c.what;
        for (size_t i = 0; i < r.normal.size(); ++i) EXPECT_EQ(r.normal[i].value, c.normalValues[i]) << c.what << " " << i;
        EXPECT_EQ(r.changedIds, c.changed) << c.what;
    }
}

// Turbo went down with the machine only when the program did not end cleanly and wrote its state
// before the machine started.
TEST(TurboReconcile, WentDownInTurboOnlyWithoutACleanEndBeforeTheStart) {
    // Only the order of savedAt against the start time matters, so any start value serves.
    const uint64_t boot = 0x01DB000000000000;
    // Written before the start without a clean end is the one case that yields true; a clean end,
    // or a state written at or after the start, yields false.
    EXPECT_TRUE(WentDownInTurbo(boot - 1, false, boot));
    EXPECT_FALSE(WentDownInTurbo(boot - 1, true, boot));
    EXPECT_FALSE(WentDownInTurbo(boot, false, boot));
    EXPECT_FALSE(WentDownInTurbo(boot + 1, false, boot));
}

}  // namespace
