// Any bytes as a saved turbo state: the reader never reads past them, never reserves for pairs
// that are not there, and what it accepts is exactly what the writer makes of it (a file of the
// earlier version: what the writer makes of it reads back as the same state).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "oc/TurboState.h"

namespace {

bool SameState(const TurboState& a, const TurboState& b) {
    const auto samePairs = [](const ClOcItemValueList& x, const ClOcItemValueList& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].id != y[i].id || x[i].value != y[i].value) return false;
        return true;
    };
    return a.savedAt == b.savedAt && a.cleanEnd == b.cleanEnd && a.profile == b.profile && a.presetLevel == b.presetLevel &&
           a.profilePath == b.profilePath && samePairs(a.normal, b.normal) && samePairs(a.applied, b.applied);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TurboState state;
    if (!DecodeTurboState(data, size, state)) return 0;
    const std::vector<uint8_t> again = EncodeTurboState(state);
    if (data[4] == kTurboStateVersion) {
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
        return 0;
    }
    TurboState back;
    if (!DecodeTurboState(again.data(), again.size(), back) || !SameState(back, state)) std::abort();
    return 0;
}
