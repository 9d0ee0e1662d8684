#include "oc/ClOcProfileFormat.h"

#include <cstring>

namespace {

constexpr size_t kRecordSize = 8;
constexpr uint32_t kChunkRecords = 256;

uint32_t Load32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void Store32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

bool ReadWord(ProfileSource& source, uint32_t& value) {
    uint8_t bytes[4];
    if (source.Read(bytes, sizeof bytes) != sizeof bytes) return false;
    value = Load32(bytes);
    return true;
}

}  // namespace

size_t MemoryProfileSource::Read(void* buffer, size_t size) {
    const size_t n = size < m_size - m_position ? size : m_size - m_position;
    if (n) std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return n;
}

bool ReadProfile(ProfileSource& source, uint32_t& version, ClOcItemValueList& items) {
    uint32_t magic = 0, count = 0;
    if (!ReadWord(source, magic) || !ReadWord(source, version) || version > kProfileVersion || !ReadWord(source, count))
        return false;
    items.clear();
    uint8_t chunk[kChunkRecords * kRecordSize];
    while (count > 0) {
        const uint32_t want = count < kChunkRecords ? count : kChunkRecords;
        const size_t got = source.Read(chunk, want * kRecordSize) / kRecordSize;
        for (size_t i = 0; i < got; ++i) items.push_back({Load32(chunk + i * kRecordSize), Load32(chunk + i * kRecordSize + 4)});
        if (got < want) break;
        count -= want;
    }
    return true;
}

std::vector<uint8_t> EncodeProfile(const ClOcItemValueList& items) {
    std::vector<uint8_t> bytes{'V', 'D', 'O', 'C'};
    Store32(bytes, kProfileVersion);
    Store32(bytes, uint32_t(items.size()));
    for (const tagClOcItemValue& item : items) {
        Store32(bytes, item.id);
        Store32(bytes, item.value);
    }
    return bytes;
}
