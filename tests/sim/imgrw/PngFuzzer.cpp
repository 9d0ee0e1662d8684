// Hostile bytes into the decoder: it must fail or deliver rows it really allocated.
#include "sim/imgrw/PngCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PngRecord record{};
    if (imgrw::DecodePng(data, size, &record)) {
        const std::size_t rowBytes = static_cast<std::size_t>(record.Width) * record.BytesPerPixel;
        volatile unsigned sink = 0;  // ASan checks that both ends of every row are really there
        for (std::uint32_t y = 0; y < record.Height; ++y)
            sink = sink + record.Rows[y][0] + record.Rows[y][rowBytes - 1];
        imgrw::FreePng(&record);
    }
    return 0;
}
