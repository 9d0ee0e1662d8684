/*
 * Converts between item-value lists and profile bytes: four magic bytes, a little-endian version
 * and count, then one id/value record per pair. DecodeProfile rejects, in this order, a short
 * buffer, a wrong magic, a newer version, and a size that is not exactly the header plus count
 * records.
 */
#include "oc/ClOcProfileFormat.h"

#include <algorithm>
#include <cstring>

#include "kiln/ByteOrder.h"

namespace {

constexpr uint8_t kMagic[4] = {'V', 'D', 'O', 'C'};

}  // namespace

ProfileFault DecodeProfile(const uint8_t* data, size_t size, uint32_t& version, ClOcItemValueList& items) {
    items.clear();
    if (size < kProfileHeaderSize) return ProfileFault::Short;
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return ProfileFault::Magic;
    version = kiln::LoadLE32(data + 4);
    if (version > kProfileVersion) return ProfileFault::Version;
    const uint32_t count = kiln::LoadLE32(data + 8);
    // A count over the limit fails before the multiplication, which keeps the product bounded. For
    // example, a count of 2 needs exactly the header plus two records; one byte more fails.
    if (count > kMaxProfileRecords || size != kProfileHeaderSize + kProfileRecordSize * count) return ProfileFault::Count;
    items.reserve(count);
    for (const uint8_t* record = data + kProfileHeaderSize; record < data + size; record += kProfileRecordSize)
        items.push_back({kiln::LoadLE32(record), kiln::LoadLE32(record + 4)});
    return ProfileFault::None;
}

ProfileFault CheckProfileItems(const ClOcItemValueList& items, const std::vector<OcItemLimit>& board) {
    if (items.empty()) return ProfileFault::Empty;
    for (const tagClOcItemValue& pair : items) {
        const auto item = std::find_if(board.begin(), board.end(), [&](const OcItemLimit& limit) { return limit.id == pair.id; });
        if (item == board.end()) return ProfileFault::Item;
        // Values are choice indices from zero: with 4 choices, 0 to 3 pass and 4 fails.
        if (pair.value >= item->choices) return ProfileFault::Index;
    }
    return ProfileFault::None;
}

std::vector<uint8_t> EncodeProfile(const ClOcItemValueList& items) {
    std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    kiln::AppendLE32(bytes, kProfileVersion);
    kiln::AppendLE32(bytes, uint32_t(items.size()));
    for (const tagClOcItemValue& item : items) {
        kiln::AppendLE32(bytes, item.id);
        kiln::AppendLE32(bytes, item.value);
    }
    return bytes;
}
