/*
 * Scans one pixel row from left to right and collects each maximal run of pixels whose first three
 * bytes match the key colour.
 */
#include "kiln/Graphics/Source/ColourRuns.h"

namespace kiln {

std::vector<PixelRun> KeyColourRuns(const std::uint8_t* row, int width, int bytesPerPixel, std::uint8_t blue,
                                    std::uint8_t green, std::uint8_t red) {
    const auto isKey = [&](int x) {
        const std::uint8_t* p = row + x * bytesPerPixel;
        return p[0] == blue && p[1] == green && p[2] == red;
    };
    std::vector<PixelRun> runs;
    int x = 0;
    while (x < width) {
        if (!isKey(x)) {
            ++x;
            continue;
        }
        const int begin = x;
        while (x < width && isKey(x)) ++x;
        runs.push_back({begin, x});
    }
    return runs;
}

}  // namespace kiln
