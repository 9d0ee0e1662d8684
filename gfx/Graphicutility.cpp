#include "gfx/Graphicutility.h"

void DrawBitmap(TCanvas& canvas, int x, int y, TBitmap& bitmap, const RECT& sourceRect) {
    const TCopyMode previous = canvas.CopyMode;
    canvas.CopyMode = cmSrcCopy;
    const RECT dest = {x, y, x + (sourceRect.right - sourceRect.left), y + (sourceRect.bottom - sourceRect.top)};
    canvas.CopyRect(dest, bitmap.Canvas(), sourceRect);
    canvas.CopyMode = previous;
}
