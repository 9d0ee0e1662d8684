#pragma once
// An overclocking item and the value (choice index) it holds: the unit of every item value list,
// in profiles on disk, in the turbo engine and in the exported library.
#include <cstdint>
#include <vector>

struct tagClOcItemValue {
    uint32_t id;
    uint32_t value;
};
static_assert(sizeof(tagClOcItemValue) == 8, "item value pairs are 8 bytes on disk and across the library boundary");

using ClOcItemValueList = std::vector<tagClOcItemValue>;
