/*
 * Writes a premultiplied copy of a 32-bit surface, one pixel at a time, and keeps each alpha byte
 * as it is.
 */
#include "kiln/widget/Source/Premultiply.h"

#include "kiln/KilnAssert.h"

namespace kiln {

void PremultiplyPixels(const PixelSurface& source, const PixelSurface& destination) {
    KILN_ASSERT(source.BytesPerPixel == 4 && destination.BytesPerPixel == 4);
    KILN_ASSERT(source.Width == destination.Width && source.Height == destination.Height);
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            const std::uint8_t* s = source.Pixel(x, y);
            std::uint8_t* d = destination.Pixel(x, y);
            const unsigned alpha = s[3];
            // Rounds to the nearest value. Colour 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100. Alpha 255 leaves the colour unchanged, and alpha 0 gives 0.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * alpha + 127) / 255);
            d[3] = s[3];
        }
    }
}

}  // namespace kiln
