#pragma once
// A saved turbo state beside the board the program finds at its start, item by item: what is
// still in turbo, what is back to normal, and what someone else changed meanwhile. Free of
// Windows: the board is read elsewhere.
#include <cstdint>
#include <vector>

#include "oc/ClOcItemValue.h"

// One pair of the saved normal list beside the board.
struct SavedItemOnBoard {
    uint32_t normal = 0;    // what writing the saved normal value leaves on the board
    bool switched = false;  // the saved switch wrote the item
    uint32_t turbo = 0;     // what the switch left on the board
    bool read = false;      // the board's value could be read
    uint32_t found = 0;
};

enum class ItemHolds {
    Turbo,    // the switch's value, which differs from the normal one
    Normal,   // the normal value, or what cannot be read (its saved normal value is kept)
    Changed,  // anything else: someone else set it, and that value counts as normal now
};

ItemHolds Holds(const SavedItemOnBoard& item);

struct Reconciled {
    bool turbo = false;                // some item still holds its turbo value
    ClOcItemValueList normal;          // the saved normal list with the values in force of changed items
    std::vector<uint32_t> changedIds;  // the items whose normal value changed, each once, in list order
};

// `items` stands beside `normal`, one per pair.
Reconciled Reconcile(const ClOcItemValueList& normal, const std::vector<SavedItemOnBoard>& items);

// A turbo state that the program did not end cleanly, written before the machine last started:
// the machine went down while turbo was on, maybe because of it.
bool WentDownInTurbo(uint64_t savedAt, bool cleanEnd, uint64_t bootTime);
