/*
 * Reads a PNG's size from its first 24 bytes, and turns the decoder's red-first rows into
 * blue-first 32-bit pixels.
 */
#include "gfx/PngPixels.h"

#include "kiln/KilnAssert.h"

#include <cstring>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    // The most significant byte comes first: 00 00 01 00 gives 256.
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace

bool PngHeaderSize(const std::uint8_t* bytes, std::size_t count, std::uint32_t& width, std::uint32_t& height) {
    static const std::uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // The count is checked first, so memcmp and the reads at 16 and 20 stay within the given
    // bytes.
    if (count < kPngSizeBytes || std::memcmp(bytes, kStart, sizeof kStart) != 0) return false;
    width = BigEndian32(bytes + 16);
    height = BigEndian32(bytes + 20);
    return width != 0 && height != 0;
}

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
            // Rows without alpha get alpha 255, so they come out opaque.
            const std::uint8_t a = alpha ? src[3] : 255;
            // Blue and red swap places: red 10, green 20, blue 30, alpha 128 becomes 30, 20, 10,
            // 128. With alpha 0 all four bytes become 0.
            dst[0] = a == 0 ? 0 : src[2];
            dst[1] = a == 0 ? 0 : src[1];
            dst[2] = a == 0 ? 0 : src[0];
            dst[3] = a;
        }
    }
}
