#pragma once
// What the Lull.dll stand-in keeps between calls and processes: the support flag, the
// energy-saving level and the power button's pair, as the system's power options would.
// Free of Windows, so the text form is tested natively.
#include <cstdint>
#include <string>
#include <string_view>

namespace vlull {

struct LullState {
    uint32_t supported = 1;
    uint32_t level = 0;
    uint32_t action = 6;  // shut down and switch off
    uint32_t eventCode = 0;
    // The next GetPowerButtonSetting calls fail and leave their outputs alone.
    uint32_t failGet = 0;
};

std::string EncodeState(const LullState& state);
// Takes every well-formed line; anything else keeps the value already in `state`.
void DecodeState(std::string_view text, LullState& state);
// Applies "name value..." as the tool's set command does; false for an unknown name or a bad number.
bool SetField(LullState& state, const std::string& name, const std::string& a, const std::string& b);

}  // namespace vlull
