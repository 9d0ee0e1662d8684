// Any reading of the power button, any stored backup and either state of the flag: what the
// program takes away always comes back, giving back never yields "do nothing" but a scheme's own
// value, and schemes are silenced only while the action is taken away and a backup exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/PowerButtonRules.h"

using namespace powerbutton;

namespace {

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Flag() { return Byte() & 1; }
    // Small values most of the time, so that the interesting ones (0 to 7, the flag bit) recur.
    uint32_t Word() {
        const uint8_t kind = Byte();
        if (kind < 192) return kind % 8;
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word = word << 8 | Byte();
        return word;
    }
    std::optional<uint32_t> Maybe() { return Flag() ? std::optional<uint32_t>(Word()) : std::nullopt; }
    std::optional<Pair> MaybePair() { return Flag() ? std::optional<Pair>(Pair{Word(), Word() | (Flag() ? kForceTriggerReset : 0)}) : std::nullopt; }
    SchemeValues Schemes() { return {Maybe(), Maybe(), Maybe()}; }

private:
    uint8_t Byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

void Require(bool condition) {
    if (!condition) std::abort();
}

uint32_t AsScheme(uint32_t action) { return action > kSchemeShutDown ? kSchemeShutDown : action; }

void CheckGivingBack(const Backup& backup) {
    Require(RestoreForPolicy(backup).action != 0);
    const SchemeRestore schemes = RestoreForSchemes(backup);
    Require(schemes.allSchemes != kSchemeNothing && schemes.allSchemes <= kSchemeShutDown);
    for (size_t i = 0; i < kDefaultSchemeCount; ++i) {
        Require(schemes.own[i].has_value() == backup.schemes[i].has_value());
        if (schemes.own[i]) Require(*schemes.own[i] == AsScheme(*backup.schemes[i]));
    }
}

// Every value that acted before it was taken away is what giving back writes.
void CheckTakingAway(const Reading& now, const Backup& earlier) {
    const TakeAway plan = PlanTakeAway(now);
    Require(plan.allowed == now.pair.has_value());
    if (!plan.allowed) return;
    const Backup stored = BackupAfter(plan, now, earlier);
    if (!DoesNothing(*now.pair)) {
        Require(stored.pair == now.pair);
        if (now.pair->action != 0) Require(RestoreForPolicy(stored) == *now.pair);
    }
    if (!now.schemesInUse) return;
    const SchemeRestore back = RestoreForSchemes(stored);
    for (size_t i = 0; i < kDefaultSchemeCount; ++i)
        if (now.schemes[i] && *now.schemes[i] != kSchemeNothing) Require(back.own[i] == AsScheme(*now.schemes[i]));
}

void CheckSilencing(bool takenAway, const Reading& now, const Backup& stored) {
    if (!ShouldSilenceSchemes(takenAway, now, stored)) return;
    Require(takenAway && now.schemesInUse && stored.Usable() && KnownSchemesDisagree(now.schemes));
    bool someNothing = false, someAction = false;
    for (const std::optional<uint32_t>& value : now.schemes)
        if (value) (*value == kSchemeNothing ? someNothing : someAction) = true;
    Require(someNothing && someAction);  // an unread scheme never counts as doing nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    Reading now;
    now.pair = in.MaybePair();
    now.schemesInUse = in.Flag();
    now.schemes = in.Schemes();
    Backup stored;
    stored.pair = in.MaybePair();
    stored.schemes = in.Schemes();
    const bool takenAway = in.Flag();
    CheckGivingBack(stored);
    CheckTakingAway(now, stored);
    CheckSilencing(takenAway, now, stored);
    return 0;
}
