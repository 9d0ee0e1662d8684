#pragma once
// The power button's bookkeeping as plain decisions, free of Windows so that they are tested and
// fuzzed natively: what a reading of the button means, what is backed up before the action is
// taken away, and what giving it back writes. A value that could not be read is unknown, never
// "do nothing"; and giving back never leaves the button doing nothing unless a scheme's own
// backed-up value says so.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace powerbutton {

// The power schemes' button actions (Vista and later).
inline constexpr uint32_t kSchemeNothing = 0;
inline constexpr uint32_t kSchemeShutDown = 3;
// The pair of the power policy, as the Lull DLL exchanges it (Windows XP).
inline constexpr uint32_t kForceTriggerReset = 0x80000000;
inline constexpr uint32_t kPolicyShutDownAndOff = 6;

// The three default schemes, in the order max, min and typical power savings.
inline constexpr size_t kDefaultSchemeCount = 3;
using SchemeValues = std::array<std::optional<uint32_t>, kDefaultSchemeCount>;  // empty: not read

struct Pair {
    uint32_t action = 0;
    uint32_t eventCode = 0;
    bool operator==(const Pair&) const = default;
};

bool DoesNothing(const Pair& pair);
// Only the schemes that were read take part.
bool KnownSchemesDisagree(const SchemeValues& schemes);

// What the button does now: the Lull DLL's pair, and on Vista the default schemes.
struct Reading {
    std::optional<Pair> pair;
    bool schemesInUse = false;
    SchemeValues schemes;
};

// What is stored to be given back.
struct Backup {
    std::optional<Pair> pair;
    SchemeValues schemes;  // each default scheme's own value, where it was read
    bool Usable() const;
    bool operator==(const Backup&) const = default;
};

// Taking the action away (the turbo role on). Refused while the button cannot be read. Whatever
// acts is backed up first: the pair when it acts (else the earlier one stays) and, on Vista, the
// default schemes with it whenever anything acts; with nothing acting the earlier backup stays.
struct TakeAway {
    bool allowed = false;
    bool storePair = false;
    bool storeSchemes = false;
};
TakeAway PlanTakeAway(const Reading& now);
// The backup that plan stores over `earlier`.
Backup BackupAfter(const TakeAway& plan, const Reading& now, const Backup& earlier);

// While the program has the action taken away, schemes that disagree (some got an action back,
// some did not) are silently set to do nothing again; only with a backup to give back later.
bool ShouldSilenceSchemes(bool takenAway, const Reading& now, const Backup& stored);

// Giving the action back: one value for every scheme, then each default scheme's own value.
struct SchemeRestore {
    uint32_t allSchemes = kSchemeShutDown;
    SchemeValues own;
};
SchemeRestore RestoreForSchemes(const Backup& backup);
Pair RestoreForPolicy(const Backup& backup);

}  // namespace powerbutton
