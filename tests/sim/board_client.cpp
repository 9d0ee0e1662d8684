// A second process on the virtual board, for the cross-process tests of the stand-in DLL.
//   board_client copy <from id> <to id>   read one item, write its index into another
//   board_client count <id> <n>           write 0, 1, ..., n-1 (mod 4) into the item, reading each back:
//                                         another process's write must never bring back an old value
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oc/VdAcpi.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const uint32_t a = uint32_t(std::strtoul(argv[2], nullptr, 0)), b = uint32_t(std::strtoul(argv[3], nullptr, 0));
    if (std::strcmp(argv[1], "copy") == 0) {
        uint32_t value = 0;
        return AcpiGetItemValue(a, &value) && AcpiSetItemValue(b, value, 2) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "count") == 0) {
        for (uint32_t i = 0; i < b; ++i) {
            uint32_t back = 0xFFFF;
            if (!AcpiSetItemValue(a, i % 4, 2)) return 1;
            if (!AcpiGetItemValue(a, &back) || back != i % 4) return 3;
        }
        return 0;
    }
    return 2;
}
