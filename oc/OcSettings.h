#pragma once
// The overclocking settings in force on the board, read the same way by both deliverables: the
// current values of group 3 and whether the energy-saving (Frugal) mode is on.
#include <cstdint>
#include <vector>

#include "oc/ClOcItemValue.h"
#include "oc/ClOcProfileFormat.h"

// Where the CPU ratio's pairs, one per value read, go in a capture: the engine's lists begin with
// them, a saved profile keeps them at the ratio item's place in group 3, and a preset's template
// takes the ratio's record index instead of reading it.
enum class RatioPairs { First, AtRatioItem, None };

// Every visible item of group 3 but the CPU ratio with its current index, in group order; an item
// whose read fails keeps the index its record reports, so writing the pair back changes nothing.
// With RatioPairs::First the ratio's values come whenever the ratio item exists, hidden or not;
// with AtRatioItem only where a visible ratio item stands.
ClOcItemValueList CaptureCurrentValues(RatioPairs ratio);

// Every visible item of group 3 with its number of choices (two for a boolean item): what a
// profile may write.
std::vector<OcItemLimit> VisibleOcItemLimits();

// True when the Frugal item reads and holds a value other than 0.
bool FrugalModeOn();

// One item of a written list as the board holds it afterwards.
struct ItemReadBack {
    uint32_t id;
    uint32_t wanted;
    uint32_t found;
    bool read;  // false: the item cannot be read (or the board lacks it)
    bool Took() const { return read && found == wanted; }
};

// Reads back every item the clock-safe writer changes for this list (ValuesAfterWrite), the CPU
// ratio entry by entry against what the writer leaves in them (RatioLeftByWrite). Writes nothing
// but the ratio's entry selection, as every capture does.
std::vector<ItemReadBack> ReadBackWrites(const ClOcItemValueList& written);
