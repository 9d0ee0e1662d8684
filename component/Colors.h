#pragma once
// Colours as the forms store them: 0x00BBGGRR, or a system colour (top bit set, low byte the
// system colour index) that is resolved when drawing.
#include <windows.h>

#include <cstdint>

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clBtnFace = 0x80000000 | COLOR_BTNFACE;
constexpr TColor clHighlight = 0x80000000 | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = 0x80000000 | COLOR_HIGHLIGHTTEXT;
constexpr TColor clGrayText = 0x80000000 | COLOR_GRAYTEXT;
constexpr TColor clWindowText = 0x80000000 | COLOR_WINDOWTEXT;
constexpr TColor clWindow = 0x80000000 | COLOR_WINDOW;

inline COLORREF ColorToRGB(TColor color) {
    return (color & 0x80000000) != 0 ? GetSysColor(static_cast<int>(color & 0xFF)) : (color & 0x00FFFFFF);
}
