// Any bytes as a profile file of the shipped board: decoding never reads past them or reserves for
// absent records, and whatever passes both checks is a whole profile of the board's own items, one at least.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "oc/ClOcProfileFormat.h"
#include "support/ShippedBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<OcItemLimit> board = OcLimits(ShippedBoard());
    uint32_t version = 0;
    ClOcItemValueList items;
    const ProfileFault fault = DecodeProfile(data, size, version, items);
    if (fault != ProfileFault::None) {
        if (!items.empty()) std::abort();
        return 0;
    }
    if (size != kProfileHeaderSize + kProfileRecordSize * items.size() || version > kProfileVersion) std::abort();
    if (CheckProfileItems(items, board) != ProfileFault::None) return 0;
    if (items.empty()) std::abort();
    for (const tagClOcItemValue& pair : items) {
        bool known = false;
        for (const OcItemLimit& item : board) known |= item.id == pair.id && pair.value < item.choices;
        if (!known) std::abort();
    }
    return 0;
}
