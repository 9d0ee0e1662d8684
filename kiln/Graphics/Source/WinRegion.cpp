/*
 * Wraps a region handle that is created empty together with the object and then changed in place.
 * It can be set to a rectangle, reduced by another region, copied, or shaped from a bitmap by
 * removing key-coloured runs one row at a time. Every region call is checked with KILN_ASSERT, so
 * a failure ends the program.
 */
#include "kiln/Graphics/Source/WinRegion.h"

#include "kiln/KilnAssert.h"
#include "kiln/Graphics/Source/ColourRuns.h"

namespace kiln {
namespace {

UniqueRegion EmptyRegion() {
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    KILN_ASSERT(hrgn != NULL);
    return UniqueRegion(hrgn);
}

void Combine(HRGN target, HRGN first, HRGN second, int mode) {
    const int combineResult = CombineRgn(target, first, second, mode);
    KILN_ASSERT(combineResult != ERROR);
}

}  // namespace

WinRegion::WinRegion() : hrgn_(EmptyRegion()) {}

void WinRegion::SetRect(int left, int top, int right, int bottom) {
    const BOOL result = SetRectRgn(hrgn_.get(), left, top, right, bottom);
    KILN_ASSERT(result != 0);
}

void WinRegion::Subtract(const WinRegion& other) { Combine(hrgn_.get(), hrgn_.get(), other.Handle(), RGN_DIFF); }

UniqueRegion WinRegion::Duplicate() const {
    UniqueRegion copy = EmptyRegion();
    // RGN_COPY uses only the first source region, so the second one may be null.
    Combine(copy.get(), hrgn_.get(), nullptr, RGN_COPY);
    return copy;
}

void WinRegion::SubtractRect(int left, int top, int right, int bottom) {
    WinRegion piece;
    piece.SetRect(left, top, right, bottom);
    Subtract(piece);
}

void WinRegion::SetFromBitmap(TBitmap& bitmap, COLORREF colour) {
    SetRect(0, 0, bitmap.Width(), bitmap.Height());
    const TPixelFormat format = bitmap.PixelFormat();
    // The 24-bit format gives each pixel the blue, green and red bytes that KeyColourRuns
    // compares; the original format is restored after the walk.
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    const PixelSurface pixels = bitmap.Pixels();
    for (int y = 0; y < pixels.Height; ++y) {
        for (const PixelRun& run : KeyColourRuns(pixels.Row(y), pixels.Width, pixels.BytesPerPixel, GetBValue(colour),
                                                 GetGValue(colour), GetRValue(colour))) {
            SubtractRect(run.Begin, y, run.End, y + 1);
        }
    }
    bitmap.SetPixelFormat(format);
}

void WinRegion::ApplyToWindow(HWND window, const WinRegion& region, bool redraw) {
    UniqueRegion copy = region.Duplicate();
    // On success the system owns the handle, so the copy is released rather than deleted; on
    // failure the UniqueRegion frees it.
    if (SetWindowRgn(window, copy.get(), redraw ? TRUE : FALSE) != 0) copy.release();
}

}  // namespace kiln
