#pragma once
// Item records in the virtual board's package encoding, for the native tests and fuzzers.
#include <cstdint>
#include <string>
#include <vector>

#include "kiln/veld/Source/BiosItem.h"
#include "sim/AcpiPackage.h"

inline const PackageNav& SimNav() {
    static const PackageNav nav = {acpipkg::FirstElement, acpipkg::ElementCount, acpipkg::NextElement, acpipkg::ElementData};
    return nav;
}

// Message boxes the items would show, as (text, caption).
struct MessageLog {
    std::vector<std::pair<std::string, std::string>> shown;
};

inline MessageLog& CurrentMessages() {
    static MessageLog log;
    return log;
}

inline BiosEnv RecordingEnv() {
    return BiosEnv{&SimNav(), [](const char* text, const char* caption) { CurrentMessages().shown.emplace_back(text, caption); }};
}

inline uint32_t BaseWord(int32_t base, int32_t exponent) { return uint32_t(exponent) << 24 | (uint32_t(base) & 0xFFFFFF); }

// Record elements in order: integers and texts.
struct RecordElement {
    bool isText;
    uint32_t value;
    std::string text;
};
inline RecordElement Int(uint32_t v) { return {false, v, {}}; }
inline RecordElement Text(std::string t) { return {true, 0, std::move(t)}; }

// A record block in a buffer of the size the interface fills.
inline std::vector<uint8_t> RecordBytes(const std::vector<RecordElement>& elements) {
    acpipkg::PackageBuilder builder;
    for (const RecordElement& e : elements) e.isText ? builder.AddString(e.text) : builder.AddInt(e.value);
    return builder.Bytes();
}

inline std::vector<RecordElement> NumberRecord(uint32_t id, int32_t base, int32_t exponent, int32_t step, uint32_t count,
                                               const std::vector<std::string>& extras = {}, uint32_t index = 0) {
    std::vector<RecordElement> r = {Int(id), Text("Number"), Int(0), Int(index), Int(BaseWord(base, exponent)),
                                    Int(uint32_t(step) & 0xFFFFFF), Int(count)};
    if (!extras.empty()) {
        r.push_back(Int(uint32_t(extras.size())));
        for (const std::string& e : extras) r.push_back(Text(e));
    }
    return r;
}
