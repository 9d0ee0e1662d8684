/*
 * Pure decisions over plain values: readings of the button and stored backups go in, plans and the
 * values to give back come out. Nothing here touches the registry or the system, and unread values
 * stay empty optionals throughout, so an unknown scheme is never mistaken for one that does
 * nothing.
 */
#include "app/PowerButtonRules.h"

namespace powerbutton {

namespace {

// Only schemes that were read count, so all-unread gives false, as do three schemes read as doing
// nothing.
bool AnySchemeActs(const SchemeValues& schemes) {
    for (const std::optional<uint32_t>& value : schemes)
        if (value && *value != kSchemeNothing) return true;
    return false;
}

bool AnyKnown(const SchemeValues& schemes) {
    for (const std::optional<uint32_t>& value : schemes)
        if (value) return true;
    return false;
}

// The schemes take actions 0 to 3; a larger one (a policy's action) becomes shut down.
uint32_t SchemeAction(uint32_t action) { return action > kSchemeShutDown ? kSchemeShutDown : action; }

}  // namespace

// Action 0 with an event code of 0 or the force-trigger-reset code means nothing; action 0 with
// any other event code, say 5, counts as acting.
bool DoesNothing(const Pair& pair) {
    return pair.action == 0 && (pair.eventCode == kForceTriggerReset || pair.eventCode == 0);
}

// Needs a read scheme on each side: {nothing, shut down, unread} disagrees, while {nothing,
// nothing, unread} and all-unread do not.
bool KnownSchemesDisagree(const SchemeValues& schemes) {
    bool someNothing = false, someAction = false;
    for (const std::optional<uint32_t>& value : schemes)
        if (value) (*value == kSchemeNothing ? someNothing : someAction) = true;
    return someNothing && someAction;
}

bool Backup::Usable() const { return pair.has_value() || AnyKnown(schemes); }

// Example: pair {0, 0} on Vista with schemes {nothing, shut down, unread} gives allowed and
// storeSchemes but not storePair, because a scheme still acts although the pair does not.
TakeAway PlanTakeAway(const Reading& now) {
    TakeAway plan;
    if (!now.pair) return plan;
    plan.allowed = true;
    plan.storePair = !DoesNothing(*now.pair);
    plan.storeSchemes = now.schemesInUse && (plan.storePair || AnySchemeActs(now.schemes));
    return plan;
}

Backup BackupAfter(const TakeAway& plan, const Reading& now, const Backup& earlier) {
    Backup backup = earlier;
    if (plan.storePair) backup.pair = now.pair;
    if (plan.storeSchemes) backup.schemes = now.schemes;
    return backup;
}

bool ShouldSilenceSchemes(bool takenAway, const Reading& now, const Backup& stored) {
    return takenAway && now.schemesInUse && KnownSchemesDisagree(now.schemes) && stored.Usable();
}

// A backed-up action 0 does nothing whatever its event code says: it gives shut down instead.
SchemeRestore RestoreForSchemes(const Backup& backup) {
    SchemeRestore restore;
    // A pair with action 5 is clamped by SchemeAction to shut down; no pair, or action 0, leaves
    // allSchemes at its default of shut down.
    if (backup.pair && backup.pair->action != kSchemeNothing) restore.allSchemes = SchemeAction(backup.pair->action);
    for (size_t i = 0; i < kDefaultSchemeCount; ++i)
        if (backup.schemes[i]) restore.own[i] = SchemeAction(*backup.schemes[i]);
    return restore;
}

Pair RestoreForPolicy(const Backup& backup) {
    // No pair, or action 0, falls back to shut down and off with event code 0, so a do-nothing
    // pair is never written back.
    if (backup.pair && backup.pair->action != 0) return *backup.pair;
    return {kPolicyShutDownAndOff, 0};
}

}  // namespace powerbutton
