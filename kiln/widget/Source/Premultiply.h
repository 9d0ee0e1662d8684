#pragma once
// The window manager blends per-pixel-alpha windows with premultiplied colours, while every skin
// bitmap of the program holds straight alpha; the push therefore works on a premultiplied copy.
#include "component/PixelSurface.h"

namespace kiln {

// destination = source with blue, green and red multiplied by alpha / 255 (rounded);
// both 32-bit and of the same size.
void PremultiplyPixels(const PixelSurface& source, const PixelSurface& destination);

}  // namespace kiln
