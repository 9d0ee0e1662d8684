// Any bytes as a profile file: the reader never reads past them and never reserves for absent records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "oc/ClOcProfileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryProfileSource source(data, size);
    uint32_t version = 0;
    ClOcItemValueList items;
    if (ReadProfile(source, version, items) && (items.size() * 8 + 12 > size || version > kProfileVersion)) std::abort();
    return 0;
}
