#include "oc/ClOcProfileFormat.h"

#include <cstring>

#include "kiln/ByteOrder.h"

namespace {

constexpr size_t kRecordSize = 8;
constexpr uint32_t kChunkRecords = 256;

bool ReadWord(ProfileSource& source, uint32_t& value) {
    uint8_t bytes[4];
    if (source.Read(bytes, sizeof bytes) != sizeof bytes) return false;
    value = kiln::LoadLE32(bytes);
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
        for (size_t i = 0; i < got; ++i) items.push_back({kiln::LoadLE32(chunk + i * kRecordSize), kiln::LoadLE32(chunk + i * kRecordSize + 4)});
        if (got < want) break;
        count -= want;
    }
    return true;
}

std::vector<uint8_t> EncodeProfile(const ClOcItemValueList& items) {
    std::vector<uint8_t> bytes{'V', 'D', 'O', 'C'};
    kiln::AppendLE32(bytes, kProfileVersion);
    kiln::AppendLE32(bytes, uint32_t(items.size()));
    for (const tagClOcItemValue& item : items) {
        kiln::AppendLE32(bytes, item.id);
        kiln::AppendLE32(bytes, item.value);
    }
    return bytes;
}
