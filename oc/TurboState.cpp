/*
 * Turns a TurboState into bytes and back: a four-byte magic, version, savedAt as two 32-bit
 * halves, cleanEnd, profile, preset level, a length-prefixed path, the normal and applied pair
 * lists each with a count, and a trailing checksum over everything before it. Every word is
 * little-endian through kiln's helpers, and ByteCursor checks each read against the bytes left.
 */
#include "oc/TurboState.h"

#include "kiln/ByteOrder.h"

namespace {

constexpr uint8_t kMagic[4] = {'V', 'N', 'T', 'S'};
constexpr size_t kPairSize = 8;
constexpr uint32_t kFirstVersion = 1;

void AppendPairs(std::vector<uint8_t>& bytes, const ClOcItemValueList& pairs) {
    kiln::AppendLE32(bytes, uint32_t(pairs.size()));
    for (const tagClOcItemValue& pair : pairs) {
        kiln::AppendLE32(bytes, pair.id);
        kiln::AppendLE32(bytes, pair.value);
    }
}

// Reads forward through the bytes; every read fails once the bytes run out.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}

    bool Word(uint32_t& value) {
        if (m_left < 4) return false;
        value = kiln::LoadLE32(m_data);
        Skip(4);
        return true;
    }
    bool Text(size_t length, std::string& text) {
        if (m_left < length) return false;
        text.assign(reinterpret_cast<const char*>(m_data), length);
        Skip(length);
        return true;
    }
    bool Pairs(ClOcItemValueList& pairs) {
        uint32_t count = 0;
        // A count that the remaining bytes cannot hold is rejected before reserving; for example,
        // 20 bytes left allow at most 2 pairs, so the loop reads without further checks.
        if (!Word(count) || count > m_left / kPairSize) return false;
        pairs.clear();
        pairs.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            pairs.push_back({kiln::LoadLE32(m_data), kiln::LoadLE32(m_data + 4)});
            Skip(kPairSize);
        }
        return true;
    }
    size_t Left() const { return m_left; }

private:
    void Skip(size_t n) {
        m_data += n;
        m_left -= n;
    }

    const uint8_t* m_data;
    size_t m_left;
};

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

std::vector<uint8_t> EncodeTurboState(const TurboState& state) {
    std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    kiln::AppendLE32(bytes, kTurboStateVersion);
    kiln::AppendLE32(bytes, uint32_t(state.savedAt));
    kiln::AppendLE32(bytes, uint32_t(state.savedAt >> 32));
    kiln::AppendLE32(bytes, state.cleanEnd ? 1 : 0);
    kiln::AppendLE32(bytes, uint32_t(state.profile));
    kiln::AppendLE32(bytes, state.presetLevel);
    kiln::AppendLE32(bytes, uint32_t(state.profilePath.size()));
    bytes.insert(bytes.end(), state.profilePath.begin(), state.profilePath.end());
    AppendPairs(bytes, state.normal);
    AppendPairs(bytes, state.applied);
    kiln::AppendLE32(bytes, Crc32(bytes.data(), bytes.size()));
    return bytes;
}

bool DecodeTurboState(const uint8_t* data, size_t size, TurboState& state) {
    // The input needs at least the magic and the checksum; the checksum covers every byte but its
    // own four, so a damaged file fails before any field is read.
    if (size < sizeof kMagic + 4 || Crc32(data, size - 4) != kiln::LoadLE32(data + size - 4)) return false;
    for (size_t i = 0; i < sizeof kMagic; ++i)
        if (data[i] != kMagic[i]) return false;
    ByteCursor cursor(data + sizeof kMagic, size - sizeof kMagic - 4);
    uint32_t version = 0, low = 0, high = 0, end = 0, profile = 0, pathLength = 0;
    if (!cursor.Word(version) || (version != kTurboStateVersion && version != kFirstVersion) || !cursor.Word(low) ||
        !cursor.Word(high))
        return false;
    // Version 1 data has no cleanEnd word; for it end stays 0, so cleanEnd comes out false.
    if (version == kTurboStateVersion && (!cursor.Word(end) || end > 1)) return false;
    // presetLevel and profilePath are written into state as they are read, so a later failure can
    // leave them changed.
    if (!cursor.Word(profile) || profile > uint32_t(TurboProfile::File) || !cursor.Word(state.presetLevel) ||
        !cursor.Word(pathLength) || !cursor.Text(pathLength, state.profilePath))
        return false;
    state.savedAt = uint64_t(high) << 32 | low;
    state.cleanEnd = end == 1;
    state.profile = TurboProfile(profile);
    // Any bytes after the two lists make the whole state invalid.
    return cursor.Pairs(state.normal) && cursor.Pairs(state.applied) && cursor.Left() == 0;
}
