#pragma once
// The .oc profile file: "VDOC", version, count N, then N item/value records, little-endian.
// Free of Windows: the file reader and writer hand their bytes to these functions. A profile
// writes BIOS settings, so it is checked whole before any of it is used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "oc/ClOcItemValue.h"

constexpr uint32_t kProfileVersion = 1;
constexpr size_t kProfileHeaderSize = 12;
constexpr size_t kProfileRecordSize = 8;
// Far more than a board's overclocking items with one pair per ratio entry; a larger file is no profile.
constexpr uint32_t kMaxProfileRecords = 8192;
constexpr size_t kMaxProfileSize = kProfileHeaderSize + kProfileRecordSize * kMaxProfileRecords;

enum class ProfileFault {
    None,
    Unreadable,       // the file cannot be opened (or is open for writing elsewhere) or read whole
    Short,            // less than a header
    Magic,            // not "VDOC"
    Version,          // later than kProfileVersion
    Count,            // the count does not account for the file's bytes exactly
    Item,             // not a visible overclocking item of this board
    Index,            // beyond the item's choices
    Empty,            // no record at all: nothing of this board to apply
    Exposed,          // someone other than its owner, SYSTEM and the Administrators may change it
};

// The pairs of a whole profile; on a fault `items` is left empty.
ProfileFault DecodeProfile(const uint8_t* data, size_t size, uint32_t& version, ClOcItemValueList& items);

// A visible item of the board's overclocking group and its number of choices.
struct OcItemLimit {
    uint32_t id;
    uint32_t choices;
};
// Every pair must name one of `board`'s items with an index below its choices, and there must be
// one at least: a profile that writes nothing would show turbo on with the board untouched.
ProfileFault CheckProfileItems(const ClOcItemValueList& items, const std::vector<OcItemLimit>& board);

std::vector<uint8_t> EncodeProfile(const ClOcItemValueList& items);
