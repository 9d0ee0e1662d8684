#pragma once
// The in-house library's colour value: a COLORREF (red in the low byte) with a top byte of 0xFF
// for every colour the program makes. The default, all bits set, reads as white.
#include "component/Colors.h"

#include <cstdint>

namespace kiln {

class ColorValue {
public:
    ColorValue() = default;
    explicit ColorValue(TColor colour) : m_value(0xFF000000u | ColorToRGB(colour)) {}
    // From and to the blue, green, red bytes of a 24-bit scan line.
    static ColorValue FromBgr(const std::uint8_t* bgr) { return ColorValue(RGB(bgr[2], bgr[1], bgr[0])); }
    void ToBgr(std::uint8_t* bgr) const {
        bgr[0] = GetBValue(m_value);
        bgr[1] = GetGValue(m_value);
        bgr[2] = GetRValue(m_value);
    }

    COLORREF Rgb() const { return m_value & 0x00FFFFFFu; }
    std::uint32_t Value() const { return m_value; }

private:
    std::uint32_t m_value = 0xFFFFFFFFu;
};

}  // namespace kiln
