#pragma once
// A view on the pixels of a bitmap, so that pixel arithmetic stays free of the windowing layer
// and is tested natively. Pixels are blue, green, red (and alpha) bytes, as in a DIB section.
#include <cstddef>
#include <cstdint>

namespace kiln {

struct PixelSurface {
    std::uint8_t* Bits = nullptr;  // the top row
    std::ptrdiff_t Stride = 0;     // bytes from one row to the next
    int Width = 0;
    int Height = 0;
    int BytesPerPixel = 4;  // 3 or 4

    std::uint8_t* Row(int y) const { return Bits + y * Stride; }
    std::uint8_t* Pixel(int x, int y) const { return Row(y) + x * BytesPerPixel; }
};

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

}  // namespace kiln
