#pragma once
// The bitmap blit shared by the control kit.
#include "component/Bitmap.h"
#include "component/Canvas.h"

// Copies `sourceRect` of the bitmap unscaled to (x, y) of the canvas, whatever its copy mode.
void DrawBitmap(TCanvas& canvas, int x, int y, TBitmap& bitmap, const RECT& sourceRect);
