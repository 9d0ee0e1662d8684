/*
 * Links the picture's bitmap to the image control: a bitmap change reaches PictureChanged through
 * TPicture's OnChange, and that resizes an auto-sized image and repaints it. Paint draws the
 * bitmap plainly, or with TransparentBlt keyed on the bitmap's transparent colour.
 */
#include "component/Image.h"

TPicture::TPicture() {
    Bitmap.OnChange = [this](TBitmap*) {
        if (OnChange) OnChange(this);
    };
}

TImage::TImage(TWinControl* parent) : TGraphicControl(parent) {
    Picture.OnChange = [this](TPicture*) { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    PictureChanged();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == m_transparent) return;
    m_transparent = transparent;
    Invalidate();
}

void TImage::PictureChanged() {
    // An empty bitmap keeps the control's current size instead of shrinking it to nothing.
    if (m_autoSize && !Picture.Bitmap.Empty()) SetBounds(Left(), Top(), Picture.Bitmap.Width(), Picture.Bitmap.Height());
    Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
    TBitmap& bitmap = Picture.Bitmap;
    if (!m_transparent || bitmap.Empty()) {
        canvas.Draw(0, 0, bitmap);
        return;
    }
    TransparentBlt(canvas.Handle(), 0, 0, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0,
                   bitmap.Width(), bitmap.Height(), ColorToRGB(bitmap.TransparentColor()));
}
