#pragma once
// Blending of 24- and 32-bit pixels, one byte per channel, in the exact arithmetic the skins
// were designed with: destination = floor(destination * (1 - p) + p * source).
#include "component/PixelSurface.h"

#include <cstdint>
#include <vector>

namespace kiln {

// Blends the whole source onto the destination at (0, 0) with constant opacity; all four
// bytes when both are 32-bit, else blue, green and red.
void BlendPixels(const PixelSurface& source, const PixelSurface& destination, std::uint8_t opacity);

// Blends the rectangle of a 32-bit source by its per-pixel alpha (scaled by the opacity below
// 255) onto the destination at (offsetX, offsetY); the destination's alpha byte is kept.
void AlphaBlendPixels(const PixelSurface* src, const PixelRect& rect, const PixelSurface& destination, int offsetX,
                      int offsetY, std::uint8_t opacity);

// Copies the rectangle of the source, as far as it lies inside the source, to the destination
// with the rectangle's corner at (0, 0), as a block copy between bitmaps does: all four bytes when
// both are 32-bit, else blue, green and red. Destination pixels with no source pixel stay.
void CopyPixelRect(const PixelSurface& source, const PixelRect& rect, const PixelSurface& destination);

// A 32-bit shadow image made pure black and shaped by its alpha alone: every pixel whose alpha
// is not 0 gets blue, green and red 0; fully transparent pixels keep their colour bytes.
void BlackenOpaquePixels(const PixelSurface& surface);

// Integer matrix stored by rows.
class IntMatrix {
public:
    IntMatrix(int rows, int columns)
        : m_rows(rows), m_columns(columns), m_values(static_cast<std::size_t>(rows) * columns) {}
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    std::int32_t& At(int row, int column) { return m_values[Index(row, column)]; }
    std::int32_t At(int row, int column) const { return m_values[Index(row, column)]; }

private:
    std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row) * m_columns + column; }
    int m_rows;
    int m_columns;
    std::vector<std::int32_t> m_values;
};

// BT.601 luma of each pixel of a 24- or 32-bit surface, halves rounded up.
IntMatrix LuminanceMap(const PixelSurface& surface);

}  // namespace kiln
