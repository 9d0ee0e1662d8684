#pragma once
// Decoded PNG rows (red first) into the pixels of a 32-bit bitmap (blue first), straight alpha.
#include "component/PixelSurface.h"
#include "gfx/PngRecord.h"

// `destination` is 32-bit and has the record's width and height. Images without alpha become
// opaque; fully transparent pixels get colour bytes 0, all others keep their colour as it is.
void ConvertPngRows(const PngRecord& record, const kiln::PixelSurface& destination);
