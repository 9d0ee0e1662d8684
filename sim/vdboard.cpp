// Shows the overclocking items of the virtual board (group 3) with their current values, read
// through the ACPI interface as the programs read them.
//
//   vdboard show
#include <cstdio>
#include <cstring>
#include <memory>

#include "kiln/veld/Source/BiosInterface.h"
#include "oc/VdAcpi.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "show") != 0) {
        std::fprintf(stderr, "usage: vdboard show\n");
        return 2;
    }
    AcpiInitialize();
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
