#pragma once
// What a list of item values should leave on the board once the clock-safe writer has written
// it, so that the engine can read the items back and name those that did not take. Free of
// Windows: the board is read elsewhere.
#include <cstdint>

#include "oc/ClOcItemValue.h"

// How the writer treats the CPU ratio on this board.
struct RatioShape {
    uint32_t id = 0;
    bool writable = false;  // the ratio item exists, is visible and has entries
    bool perEntry = false;
    uint32_t entries = 0;
};

// The ratio's values first, one per entry in the order a capture reads them (a single value when
// every entry takes the same), then every other item once: the first FSB pair, the last pair of
// any other item. Pairs the writer skips are left out, and so is the ratio's entry selector,
// which every ratio access moves and which is no setting of its own.
ClOcItemValueList ValuesAfterWrite(const ClOcItemValueList& list, const RatioShape& ratio);
