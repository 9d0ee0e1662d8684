// Reads and changes items of the virtual board from the command line, through VdAcpi.dll as the
// programs do (linked by ordinal). Also the second process of the cross-process tests.
//   vdboard get <id>                 print the item's index
//   vdboard set <id> <index> [mode]  write it (mode 2 unless given)
//   vdboard copy <from id> <to id>   write one item's index into another
//   vdboard count <id> <n>           write 0, 1, ..., n-1 (mod 4), reading each back: a write of
//                                    another process must never bring back an old value
// Exit code 0 on success, 1 when the board refuses, 2 for bad arguments, 3 on a lost update.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "oc/VdAcpi.h"

namespace {

bool Number(const char* text, uint32_t& value) {
    char* end = nullptr;
    value = uint32_t(std::strtoul(text, &end, 0));
    return *text && !*end;
}

int Count(uint32_t id, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t back = 0xFFFF;
        if (!(AcpiSetItemValue(id, i % 4, kAcpiModeItem) & 1)) return 1;
        if (!(AcpiGetItemValue(id, &back) & 1) || back != i % 4) return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t a = 0, b = 0, mode = kAcpiModeItem;
    if (argc < 3 || !Number(argv[2], a) || (argc > 3 && !Number(argv[3], b)) || (argc > 4 && !Number(argv[4], mode))) {
        std::fprintf(stderr, "usage: vdboard get <id> | set <id> <index> [mode] | copy <from> <to> | count <id> <n>\n");
        return 2;
    }
    const char* command = argv[1];
    uint32_t value = 0;
    if (!std::strcmp(command, "get") && argc == 3) {
        if (!(AcpiGetItemValue(a, &value) & 1)) return 1;
        std::printf("%u\n", static_cast<unsigned>(value));
        return 0;
    }
    if (!std::strcmp(command, "set") && (argc == 4 || argc == 5)) return AcpiSetItemValue(a, b, mode) & 1 ? 0 : 1;
    if (!std::strcmp(command, "copy") && argc == 4)
        return (AcpiGetItemValue(a, &value) & 1) && (AcpiSetItemValue(b, value, kAcpiModeItem) & 1) ? 0 : 1;
    if (!std::strcmp(command, "count") && argc == 4) return Count(a, b);
    std::fprintf(stderr, "unknown command or wrong number of arguments\n");
    return 2;
}
