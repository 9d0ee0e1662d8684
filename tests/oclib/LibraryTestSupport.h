#pragma once
// Boards and profile files for the tests of the library and its example client.
#include <windows.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "oc/ClOcProfileFormat.h"
#include "support/WineBoard.h"

// Found by argument lookup: the pair type lives in the global namespace.
inline bool operator==(const tagClOcItemValue& a, const tagClOcItemValue& b) { return a.id == b.id && a.value == b.value; }

inline std::ostream& operator<<(std::ostream& out, const tagClOcItemValue& p) {
    return out << std::hex << "{0x" << p.id << std::dec << ", " << p.value << "}";
}

inline std::string TempPath(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "cloclib-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

// A profile file's pairs, or nothing when it is missing, not a whole profile or not version 1.
inline ClOcItemValueList ProfilePairs(const std::string& path) {
    const std::string bytes = ReadTextFile(path);
    uint32_t version = 0;
    ClOcItemValueList pairs;
    if (DecodeProfile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), version, pairs) != ProfileFault::None || version != 1)
        return {};
    return pairs;
}

// The board text with one passage changed; a passage it lacks fails the test.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the board has no \"" << from << "\"";
        return text;
    }
    return text.replace(at, from.size(), to);
}
