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
    autoSize_ = autoSize;
    PictureChanged();
}

void TImage::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    Invalidate();
}

void TImage::PictureChanged() {
    if (autoSize_ && !Picture.Bitmap.Empty()) SetBounds(Left(), Top(), Picture.Bitmap.Width(), Picture.Bitmap.Height());
    Invalidate();
}

void TImage::Paint(TCanvas& canvas) {
    TBitmap& bitmap = Picture.Bitmap;
    if (!transparent_ || bitmap.Empty()) {
        canvas.Draw(0, 0, bitmap);
        return;
    }
    TransparentBlt(canvas.Handle(), 0, 0, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0,
                   bitmap.Width(), bitmap.Height(), ColorToRGB(bitmap.TransparentColor()));
}
