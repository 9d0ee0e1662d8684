#pragma once
// The bitmap blit shared by the control kit.
#include "component/Bitmap.h"
#include "component/Canvas.h"

#include <string>

// Copies `sourceRect` of the bitmap unscaled to (x, y) of the canvas, whatever its copy mode.
void DrawBitmap(TCanvas& canvas, int x, int y, TBitmap& bitmap, const RECT& sourceRect);

// The PNG `path` blended once over the piece of `background` at (x, y), into `target` (24-bit):
// a skinned control paints an opaque bitmap that looks as if the control were transparent.
// The background becomes 32-bit. Throws EFOpenError when the file cannot be opened.
void BlendPngOver(TBitmap& background, const std::string& path, int x, int y, TBitmap& target);
