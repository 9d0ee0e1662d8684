#pragma once
// Decoded PNG rows (red first) into the pixels of a 32-bit bitmap (blue first), straight alpha;
// and the image size a PNG file's first bytes give.
#include "component/PixelSurface.h"
#include "gfx/PngRecord.h"

#include <cstddef>
#include <cstdint>

// The bytes a PNG file's size is read from: the signature and the header chunk up to the height.
constexpr std::size_t kPngSizeBytes = 24;

// True, with the width and height of the header chunk, when `bytes` begin with the PNG signature
// and a header chunk whose sides are not 0.
bool PngHeaderSize(const std::uint8_t* bytes, std::size_t count, std::uint32_t& width, std::uint32_t& height);

// `destination` is 32-bit and has the record's width and height. Images without alpha become
// opaque; fully transparent pixels get colour bytes 0, all others keep their colour as it is.
void ConvertPngRows(const PngRecord& record, const kiln::PixelSurface& destination);
