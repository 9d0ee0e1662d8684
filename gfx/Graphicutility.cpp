/*
 * Provides an unscaled blit, and a one-time blend of a PNG over a piece of a background into an
 * opaque 24-bit bitmap.
 */
#include "gfx/Graphicutility.h"

#include "gfx/PngReader.h"
#include "kiln/widget/layout/source/PixelBlend.h"
#include "kiln/widget/layout/source/TLayout.h"

void DrawBitmap(TCanvas& canvas, int x, int y, TBitmap& bitmap, const RECT& sourceRect) {
    const TCopyMode previous = canvas.CopyMode;
    canvas.CopyMode = cmSrcCopy;
    // The destination has the source's size: source (5, 5, 25, 15) drawn at (0, 0) fills (0, 0,
    // 20, 10).
    const RECT dest = {x, y, x + (sourceRect.right - sourceRect.left), y + (sourceRect.bottom - sourceRect.top)};
    canvas.CopyRect(dest, bitmap.Canvas(), sourceRect);
    canvas.CopyMode = previous;
}

void BlendPngOver(TBitmap& background, const std::string& path, int x, int y, TBitmap& target) {
    LoadPng(path, target);
    background.SetPixelFormat(TPixelFormat::pf32bit);
    // The piece beneath, copied from the pixels: through the canvas it would cost both bitmaps a
    // system bitmap.
    TBitmap under;
    under.SetPixelFormat(TPixelFormat::pf24bit);
    under.SetSize(target.Width(), target.Height());
    kiln::CopyPixelRect(background.Pixels(), kiln::PixelRect{x, y, x + target.Width(), y + target.Height()}, under.Pixels());
    // The PNG's straight alpha blends it over the copied piece at full strength; Assign then makes
    // the target that 24-bit result.
    kiln::AlphaBlendBitmap(target, under, 255);
    target.Assign(under);
}
