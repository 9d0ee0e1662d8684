/*
 * Converts LullState to and from text with one "name value" line per field, where the button line
 * carries two values. DecodeState reads each line through SetField, the same function the set
 * command applies, so a line the set command would reject is ignored.
 */
#include "sim/LullState.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vlull {

namespace {

bool ParseU32(const std::string& word, uint32_t& value) {
    // strtoull would turn a leading minus into a large wrapped value, so it is refused here.
    if (word.empty() || word[0] == '-') return false;
    char* end = nullptr;
    // Base 0 accepts the 0x hex that EncodeState writes for the event code, and also leading-zero
    // octal.
    const unsigned long long parsed = std::strtoull(word.c_str(), &end, 0);
    if (*end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = uint32_t(parsed);
    return true;
}

// The first four words of a line, separated by white space; missing ones stay empty.
void SplitWords(std::string_view line, std::string (&words)[4]) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t at = 0;
    for (std::string& word : words) {
        while (at < line.size() && space(line[at])) ++at;
        const size_t begin = at;
        while (at < line.size() && !space(line[at])) ++at;
        word = line.substr(begin, at - begin);
    }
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
    // A single-value name must not come with a second word.
    if (!b.empty()) return false;
    if (name == "support") state.supported = first;
    else if (name == "level") state.level = first;
    else if (name == "failget") state.failGet = first;
    else return false;
    return true;
}

void DecodeState(std::string_view text, LullState& state) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string words[4];
        SplitWords(text.substr(start, end - start), words);
        // Steps past the newline; after the last line this ends the loop.
        start = end + 1;
        // A line with a fourth word is skipped, and a failing SetField leaves the field unchanged.
        if (words[3].empty()) SetField(state, words[0], words[1], words[2]);
    }
}

}  // namespace vlull
