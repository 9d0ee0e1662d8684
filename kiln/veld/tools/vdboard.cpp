// Reads and changes items of the virtual board from the command line, through VdAcpi.dll as the
// programs do (linked by ordinal). Also the second process of the cross-process tests.
//   vdboard show                     the visible overclocking items (group 3): name, index, its text
//   vdboard list <group>             the group's items: id, index, its text, name (hidden ones marked)
//   vdboard preset <level>           the pairs of a built-in preset level (item 0x05080002)
//   vdboard get <id>                 print the item's index
//   vdboard set <id> <index> [mode]  write it (mode 2 unless given)
//   vdboard copy <from id> <to id>   write one item's index into another
//   vdboard count <id> <n>           write 0, 1, ..., n-1 (mod 4), reading each back: a write of
//                                    another process must never bring back an old value
// Exit code 0 on success, 1 when the board refuses, 2 for bad arguments, 3 on a lost update.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kiln/veld/Source/BiosInterface.h"
#include "kiln/veld/Source/VdAcpiExports.h"

namespace {

bool Number(const char* text, uint32_t& value) {
    char* end = nullptr;
    value = uint32_t(std::strtoul(text, &end, 0));
    return *text && !*end;
}

int List(uint32_t group) {
    GroupItemIterator items;
    if (!items.Open(group)) return 1;
    for (; !items.IsEnd(); items.Next()) {
        const std::unique_ptr<BiosItem> item = items.CreateItem();
        uint32_t index = 0;
        const bool read = ReadItemValue(item->Id(), index);
        // A boolean item has no choice texts to show.
        const std::string text = read && ItemType(item->Id()) != kBooleanItemType ? item->IndexToString(index) : "";
        std::printf("0x%08X %s \"%s\" %s%s\n", static_cast<unsigned>(item->Id()), read ? std::to_string(index).c_str() : "?",
                    text.c_str(), item->Name(), IsItemHidden(*item) ? " (hidden)" : "");
    }
    return 0;
}

int Show() {
    GroupItemIterator group;
    if (!group.Open(3)) {
        std::fprintf(stderr, "vdboard: the board has no group 3\n");
        return 1;
    }
    for (; !group.IsEnd(); group.Next()) {
        const std::unique_ptr<BiosItem> item = group.CreateItem();
        if (IsItemHidden(*item)) continue;
        uint32_t index = 0;
        // Boolean items have no choice texts.
        const bool boolean = ItemType(item->Id()) == kBooleanItemType;
        if (ReadItemValue(item->Id(), index))
            std::printf("  %-22s %4u  %s\n", item->Name(), unsigned(index),
                        boolean ? (index ? "on" : "off") : item->IndexToString(index).c_str());
        else
            std::printf("  %-22s (unreadable)\n", item->Name());
    }
    return 0;
}

int Preset(uint32_t level) {
    uint32_t words[kRecordStorage / 4] = {};
    uint32_t size = sizeof words;
    if (!(AcpiGetChoiceItems(0x05080002, level, words, &size) & 1)) return 1;
    for (uint32_t i = 1; i + 1 < size / 4 && words[i] != 0xFFFFFFFF; i += 2)
        std::printf("0x%08X %u\n", static_cast<unsigned>(words[i]), static_cast<unsigned>(words[i + 1]));
    return 0;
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
    if (argc == 2 && !std::strcmp(argv[1], "show")) {
        AcpiInitialize();
        return Show();
    }
    uint32_t a = 0, b = 0, mode = kAcpiModeItem;
    if (argc < 3 || !Number(argv[2], a) || (argc > 3 && !Number(argv[3], b)) || (argc > 4 && !Number(argv[4], mode))) {
        std::fprintf(stderr, "usage: vdboard show | list <group> | preset <level> | get <id> | set <id> <index> [mode] | copy <from> <to> | count <id> <n>\n");
        return 2;
    }
    AcpiInitialize();
    const char* command = argv[1];
    uint32_t value = 0;
    if (!std::strcmp(command, "list") && argc == 3) return List(a);
    if (!std::strcmp(command, "preset") && argc == 3) return Preset(a);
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
