#pragma once
// Runs of key-coloured pixels in a row: the pieces a window region leaves out.
#include <cstdint>
#include <vector>

namespace kiln {

struct PixelRun {
    int Begin;  // first pixel of the run
    int End;    // one past its last pixel
    bool operator==(const PixelRun&) const = default;
};

// Maximal runs of pixels equal to (blue, green, red) in all three bytes; `row` holds
// `width` pixels of `bytesPerPixel` bytes each, blue first.
std::vector<PixelRun> KeyColourRuns(const std::uint8_t* row, int width, int bytesPerPixel, std::uint8_t blue,
                                    std::uint8_t green, std::uint8_t red);

}  // namespace kiln
