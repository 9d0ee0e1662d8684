#include "gfx/PngPixels.h"

#include "kiln/KilnAssert.h"

void ConvertPngRows(const PngRecord& record, const kiln::PixelSurface& destination) {
    KILN_ASSERT(destination.BytesPerPixel == 4);
    KILN_ASSERT(static_cast<std::uint32_t>(destination.Width) == record.Width &&
                static_cast<std::uint32_t>(destination.Height) == record.Height);
    const bool alpha = record.ColorType == kPngColorTypeRgba;
    const int sourceBytes = alpha ? 4 : 3;
    for (int y = 0; y < destination.Height; ++y) {
        const std::uint8_t* src = record.Rows[y];
        std::uint8_t* dst = destination.Row(y);
        for (int x = 0; x < destination.Width; ++x, src += sourceBytes, dst += 4) {
            const std::uint8_t a = alpha ? src[3] : 255;
            dst[0] = a == 0 ? 0 : src[2];
            dst[1] = a == 0 ? 0 : src[1];
            dst[2] = a == 0 ? 0 : src[0];
            dst[3] = a;
        }
    }
}
