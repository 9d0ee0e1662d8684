#include "sim/LullState.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vlull {

namespace {

bool ParseU32(const std::string& word, uint32_t& value) {
    if (word.empty() || word[0] == '-') return false;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(word.c_str(), &end, 0);
    if (*end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = uint32_t(parsed);
    return true;
}

}  // namespace

std::string EncodeState(const LullState& state) {
    char text[160];
    std::snprintf(text, sizeof text, "support %u\nlevel %u\nbutton %u 0x%08X\nfailget %u\n", unsigned(state.supported),
                  unsigned(state.level), unsigned(state.action), unsigned(state.eventCode), unsigned(state.failGet));
    return text;
}

bool SetField(LullState& state, const std::string& name, const std::string& a, const std::string& b) {
    uint32_t first = 0, second = 0;
    if (!ParseU32(a, first)) return false;
    if (name == "button") {
        if (!ParseU32(b, second)) return false;
        state.action = first;
        state.eventCode = second;
        return true;
    }
    if (!b.empty()) return false;
    if (name == "support") state.supported = first;
    else if (name == "level") state.level = first;
    else if (name == "failget") state.failGet = first;
    else return false;
    return true;
}

void DecodeState(std::string_view text, LullState& state) {
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, a, b, extra;
        words >> name >> a >> b >> extra;
        if (extra.empty()) SetField(state, name, a, b);
    }
}

}  // namespace vlull
