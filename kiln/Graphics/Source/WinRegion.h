#pragma once
// A window region that always holds a valid handle: the shape of a skinned control or form.
#include "component/Bitmap.h"
#include "component/GdiHandles.h"

namespace kiln {

class WinRegion {
public:
    WinRegion();
    WinRegion(const WinRegion&) = delete;
    WinRegion& operator=(const WinRegion&) = delete;

    void SetRect(int left, int top, int right, int bottom);
    void Subtract(const WinRegion& other);
    // A new region with the same area; the caller owns it.
    UniqueRegion Duplicate() const;
    // The bitmap's rectangle less its pixels of exactly `colour` (red in the low byte). The
    // bitmap is switched to 24 bits for the walk and back; callers pass a copy.
    void SetFromBitmap(TBitmap& bitmap, COLORREF colour);
    // The window keeps a copy of the region.
    static void ApplyToWindow(HWND window, const WinRegion& region, bool redraw);
    HRGN Handle() const { return hrgn_.get(); }

private:
    void SubtractRect(int left, int top, int right, int bottom);

    UniqueRegion hrgn_;
};

}  // namespace kiln
