// Any bytes as a saved turbo state: the reader never reads past them, never reserves for pairs
// that are not there, and what it accepts is exactly what the writer makes of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "oc/TurboState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TurboState state;
    if (!DecodeTurboState(data, size, state)) return 0;
    const std::vector<uint8_t> again = EncodeTurboState(state);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    return 0;
}
