#pragma once
// What a list of item values should leave on the board once the clock-safe writer has written
// it, so that the engine can read the items back and name those that did not take. Free of
// Windows: the board is read elsewhere.
#include <cstdint>
#include <vector>

#include "oc/ClOcItemValue.h"

// How the writer treats the CPU ratio on this board.
struct RatioShape {
    uint32_t id = 0;
    bool writable = false;  // the ratio item exists, is visible and has entries
    bool perEntry = false;
    uint32_t entries = 0;
    bool selector = false;  // the entries are picked by the selector item
};

// The ratio's values first, one per entry in the order a capture reads them (a single value when
// every entry takes the same), then every other item once: the first FSB pair, the last pair of
// any other item. Pairs the writer skips are left out, and so is the ratio's entry selector,
// which every ratio access moves and which is no setting of its own. The ratio's values are
// those the list gives each entry; RatioLeftByWrite tells what the entries really hold.
ClOcItemValueList ValuesAfterWrite(const ClOcItemValueList& list, const RatioShape& ratio);

// What the ratio's entries hold after the writer, given the values the list gives them (`listed`,
// in ValuesAfterWrite's order) and what the board shows (`found`). The writer writes only where
// an entry differs, and after any such write a selector's entry 255 takes the last value given,
// which reaches every entry: so each entry keeps its own value only where nothing needed writing.
std::vector<uint32_t> RatioLeftByWrite(const std::vector<uint32_t>& listed, const std::vector<uint32_t>& found,
                                       const RatioShape& ratio);
