#pragma once
// Profile files for the default virtual board: one that fits it, and the files that must not be
// applied, each with the fault that refuses it. Shared by the native format test, the engine's and
// the library's tests, and the profile fuzzer's seeds.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "oc/ClOcProfileFormat.h"

namespace profilecases {

constexpr uint32_t kFsb = 0x03010011, kVcore = 0x03020012, kDram = 0x03020032, kNb = 0x03020015;
constexpr uint32_t kRatio = 0x03000013, kSelector = 0x030600F0, kSpread = 0x03080021, kTuning = 0x03070022;

// Raises the FSB with its voltages: written voltages first, FSB last.
inline ClOcItemValueList FittingPairs() { return {{kFsb, 120}, {kDram, 5}, {kVcore, 35}}; }

inline std::vector<uint8_t> Header(const char* magic, uint32_t version, uint32_t count) {
    std::vector<uint8_t> bytes(magic, magic + 4);
    for (uint32_t word : {version, count})
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
    return bytes;
}

inline std::vector<uint8_t> WithPairs(std::vector<uint8_t> bytes, const ClOcItemValueList& pairs) {
    const std::vector<uint8_t> encoded = EncodeProfile(pairs);
    bytes.insert(bytes.end(), encoded.begin() + kProfileHeaderSize, encoded.end());
    return bytes;
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct BadProfile {
    std::string what;
    std::vector<uint8_t> bytes;
    ProfileFault fault;
};

inline std::vector<BadProfile> BadProfiles() {
    const std::vector<uint8_t> fitting = EncodeProfile(FittingPairs());
    std::vector<BadProfile> cases = {
        {"foreign magic", WithPairs(Header("XXXX", 1, 3), FittingPairs()), ProfileFault::Magic},
        {"version 2", WithPairs(Header("VDOC", 2, 3), FittingPairs()), ProfileFault::Version},
        {"count 4, one record that doubles the FSB", WithPairs(Header("VDOC", 1, 4), {{kFsb, 300}}), ProfileFault::Count},
        {"count far beyond the file", WithPairs(Header("VDOC", 1, 0xFFFFFFFF), {{kFsb, 120}}), ProfileFault::Count},
        {"a record more than the count", WithPairs(Header("VDOC", 1, 2), FittingPairs()), ProfileFault::Count},
        {"hidden item", EncodeProfile({{kDram, 5}, {0x03060040, 2}}), ProfileFault::Item},
        {"Frugal switch of group 11", EncodeProfile({{kDram, 5}, {0x0B060001, 1}}), ProfileFault::Item},
        {"group-0 item", EncodeProfile({{kDram, 5}, {0x00060008, 3}}), ProfileFault::Item},
        {"preset item", EncodeProfile({{kDram, 5}, {0x05080002, 3}}), ProfileFault::Item},
        {"item the board lacks", EncodeProfile({{kDram, 5}, {0x03020099, 0}}), ProfileFault::Item},
        {"core voltage beyond its 81 choices", EncodeProfile({{kDram, 5}, {kVcore, 81}}), ProfileFault::Index},
        {"FSB index 999", EncodeProfile({{kDram, 5}, {kFsb, 999}}), ProfileFault::Index},
        {"boolean item set to 2", EncodeProfile({{kTuning, 2}}), ProfileFault::Index},
        {"no records", Header("VDOC", 1, 0), ProfileFault::Empty},
    };
    for (size_t size = 0; size < fitting.size(); ++size)
        cases.push_back({"cut to " + std::to_string(size) + " bytes", std::vector<uint8_t>(fitting.begin(), fitting.begin() + size),
                         size < kProfileHeaderSize ? ProfileFault::Short : ProfileFault::Count});
    return cases;
}

// Puts each refused file (and at last none at all) at `path` and calls `check` with it.
template <typename Check>
void ForEachRefusedFile(const std::string& path, Check check) {
    std::vector<BadProfile> files = BadProfiles();
    files.push_back({"missing file", {}, ProfileFault::Unreadable});
    for (const BadProfile& file : files) {
        std::remove(path.c_str());
        if (file.fault != ProfileFault::Unreadable) WriteFileBytes(path, file.bytes);
        check(file);
    }
    std::remove(path.c_str());
}

}  // namespace profilecases
