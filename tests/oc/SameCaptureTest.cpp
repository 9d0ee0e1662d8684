// Both deliverables capture the settings in force the same way: on one board the engine's normal
// list and the profile the library saves hold the same pairs. The engine's list begins with the
// CPU ratio's pairs, the library's profile keeps them at the ratio item's place in group 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "component/DynamicLink.h"
#include "component/Handles.h"
#include "kiln/veld/Source/VdAcpiExports.h"
#include "oc/BtnContronLib.h"
#include "oclib/LibraryTestSupport.h"
#include "support/VirtualMachine.h"

namespace {

constexpr uint32_t kRatio = 0x03000013, kRatioEntry = 0x030600F0, kVcore = 0x03020012, kDram = 0x03020032;

struct Write {
    uint32_t id, value, mode;
};

struct CaptureCase {
    const char* name;
    const char* boardLines;
    std::vector<Write> writes;
};

const CaptureCase kCases[] = {
    {"the board as it powers on", "", {}},
    {"one ratio per entry and changed voltages", "",
     {{kRatioEntry, 0, 1}, {kRatio, 4, 2}, {kRatioEntry, 1, 1}, {kRatio, 7, 2}, {kRatioEntry, 2, 1}, {kRatio, 9, 2},
      {kRatioEntry, 3, 1}, {kRatio, 11, 2}, {kVcore, 40, 2}, {kDram, 6, 2}}},
    {"an unreadable item keeps the index of its record", "fault read 0x03020032\n", {{kDram, 3, 2}}},
};

// What ClOcLib.dll saves as the current profile, read back from the file.
ClOcItemValueList LibraryCapture() {
    const UniqueModule library(LoadLibraryA("ClOcLib.dll"));
    const auto save = ProcAddress<int32_t(WINAPI*)(const char*)>(library.get(), "ClOcSaveCurrentOcProfile");
    if (!save) {
        ADD_FAILURE() << "ClOcLib.dll does not load or lacks ClOcSaveCurrentOcProfile";
        return {};
    }
    const std::string path = TempPath("capture.oc");
    save(path.c_str());
    const ClOcItemValueList pairs = ProfilePairs(path);
    DeleteFileA(path.c_str());
    return pairs;
}

ClOcItemValueList WithRatioFirst(ClOcItemValueList pairs) {
    std::stable_partition(pairs.begin(), pairs.end(), [](const tagClOcItemValue& pair) { return pair.id == kRatio; });
    return pairs;
}

// The engine captures first: reading the ratio leaves the entry selector, itself a visible item of
// group 3, on the last entry, and both deliverables then find it there.
TEST(SameCapture, EngineAndLibraryCaptureTheSamePairs) {
    for (const CaptureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        VirtualMachine machine(DefaultBoardText() + c.boardLines);
        for (const Write& w : c.writes) ASSERT_EQ(AcpiSetItemValue(w.id, w.value, w.mode), 1) << std::hex << w.id;
        const BtnContronLib engine(TestProgramFolder() + "Lull.dll", machine.TurboStatePath());
        const ClOcItemValueList library = LibraryCapture();
        ASSERT_GT(library.size(), 4u);
        EXPECT_EQ(engine.NormalList(), WithRatioFirst(library));
        EXPECT_EQ(std::count_if(library.begin(), library.end(), [](const tagClOcItemValue& p) { return p.id == kRatio; }), 4);
    }
}

}  // namespace
