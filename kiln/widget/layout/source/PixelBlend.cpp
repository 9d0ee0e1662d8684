/*
 * Byte-level pixel operations on PixelSurface. They are two blends sharing one flooring Mix
 * formula, a rectangle copy, a luma map and the blackening of pixels that are not fully
 * transparent. Both blends limit their loops through Clip to the part of the source rectangle that
 * lands inside the destination. They then map source coordinates to destination ones by the
 * offsets. Every operation works in place, with bytes in blue, green, red, alpha order.
 */
#include "kiln/widget/layout/source/PixelBlend.h"

#include "kiln/KilnAssert.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kiln {
namespace {

// Floors rather than rounds: destination 100 and source 200 at p 0.5 give 150. A p of 0 keeps the
// destination, and a p of 1 gives the source.
std::uint8_t Mix(std::uint8_t destination, std::uint8_t source, double p) {
    return static_cast<std::uint8_t>(std::floor(destination * (1.0 - p) + p * source));
}

// The part of the source rectangle that lands inside the destination.
struct Span {
    int firstRow, endRow, firstColumn, endColumn;
};

Span Clip(const PixelSurface* src, const PixelRect& rect, const PixelSurface& destination, int offsetX, int offsetY) {
    // Source row y lands on destination row offsetY + y − rect.Top, so rows from
    // destination.Height − offsetY + rect.Top onward fall outside. With rect rows 0–50,
    // destination height 40 and offsetY 5, maxRow is 35, and rows 0–34 land on rows 5–39.
    const int maxRow = std::min(rect.Bottom, destination.Height - offsetY + rect.Top);
    const int maxCol = std::min(rect.Right, destination.Width - offsetX + rect.Left);
    // The clipped rectangle must lie within the source.
    KILN_ASSERT(maxRow <= src->Height && maxCol <= src->Width);
    // Negative offsets would write before the destination's first pixel: start inside it.
    return {std::max(rect.Top, rect.Top - offsetY), maxRow, std::max(rect.Left, rect.Left - offsetX), maxCol};
}

}  // namespace

void BlendPixels(const PixelSurface& source, const PixelSurface& destination, std::uint8_t opacity) {
    const double p = opacity / 255.0;
    // All four bytes are blended only when both surfaces are 32-bit. Otherwise the alpha of a
    // 32-bit destination is left alone.
    const int channels = source.BytesPerPixel == 4 && destination.BytesPerPixel == 4 ? 4 : 3;
    const PixelRect whole{0, 0, source.Width, source.Height};
    // The whole source at offset 0, so the loops cover the overlap of the two sizes.
    const Span span = Clip(&source, whole, destination, 0, 0);
    for (int y = span.firstRow; y < span.endRow; ++y) {
        for (int x = span.firstColumn; x < span.endColumn; ++x) {
            const std::uint8_t* s = source.Pixel(x, y);
            std::uint8_t* d = destination.Pixel(x, y);
            for (int c = 0; c < channels; ++c) d[c] = Mix(d[c], s[c], p);
        }
    }
}

void AlphaBlendPixels(const PixelSurface* src, const PixelRect& rect, const PixelSurface& destination, int offsetX,
                      int offsetY, std::uint8_t opacity) {
    KILN_ASSERT(src->BytesPerPixel == 4);
    const Span span = Clip(src, rect, destination, offsetX, offsetY);
    for (int y = span.firstRow; y < span.endRow; ++y) {
        for (int x = span.firstColumn; x < span.endColumn; ++x) {
            const std::uint8_t* s = src->Pixel(x, y);
            std::uint8_t* d = destination.Pixel(offsetX + x - rect.Left, offsetY + y - rect.Top);
            // Source alpha 255 at opacity 255 gives p 1, which is the plain source colour. Alpha
            // 128 at opacity 128 gives about 0.25.
            const double p = opacity == 255 ? s[3] / 255.0 : s[3] / 255.0 * opacity / 255.0;
            for (int c = 0; c < 3; ++c) d[c] = Mix(d[c], s[c], p);
        }
    }
}

void CopyPixelRect(const PixelSurface& source, const PixelRect& rect, const PixelSurface& destination) {
    const int channels = source.BytesPerPixel == 4 && destination.BytesPerPixel == 4 ? 4 : 3;
    // The copy is bounded by the rectangle, by the source, and by the destination's size measured
    // from the rectangle's corner. For rect (10,10)-(100,100), a 50×50 source and a 30×30
    // destination, endRow = min(100, 50, 40) = 40.
    const int endRow = std::min({rect.Bottom, source.Height, rect.Top + destination.Height});
    const int endColumn = std::min({rect.Right, source.Width, rect.Left + destination.Width});
    // A negative corner starts the copy at source 0, so destination pixels before −rect.Left and
    // −rect.Top keep their bytes.
    for (int y = std::max(rect.Top, 0); y < endRow; ++y) {
        for (int x = std::max(rect.Left, 0); x < endColumn; ++x) {
            std::memcpy(destination.Pixel(x - rect.Left, y - rect.Top), source.Pixel(x, y), static_cast<std::size_t>(channels));
        }
    }
}

IntMatrix LuminanceMap(const PixelSurface& surface) {
    IntMatrix map(surface.Height, surface.Width);
    for (int y = 0; y < surface.Height; ++y) {
        for (int x = 0; x < surface.Width; ++x) {
            const std::uint8_t* p = surface.Pixel(x, y);
            // Red is p[2] and blue is p[0]. White gives 255 and black gives 0, with halves rounded
            // up by the +0.5 and floor.
            map.At(y, x) = static_cast<std::int32_t>(std::floor(0.299 * p[2] + 0.587 * p[1] + 0.114 * p[0] + 0.5));
        }
    }
    return map;
}

void BlackenOpaquePixels(const PixelSurface& surface) {
    KILN_ASSERT(surface.BytesPerPixel == 4);
    for (int y = 0; y < surface.Height; ++y) {
        for (int x = 0; x < surface.Width; ++x) {
            std::uint8_t* pixel = surface.Pixel(x, y);
            // Colour bytes of fully transparent pixels are not touched.
            if (pixel[3] != 0) pixel[0] = pixel[1] = pixel[2] = 0;
        }
    }
}

}  // namespace kiln
