#include "component/Image.h"

TPicture::TPicture() {
    Bitmap.OnChange = [this](TBitmap*) {
        if (OnChange) OnChange(this);
    };
}

TImage::TImage(TForm* parent) : TGraphicControl(parent) {
    Picture.OnChange = [this](TPicture*) { PictureChanged(); };
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    PictureChanged();
}

void TImage::PictureChanged() {
    if (autoSize_ && !Picture.Bitmap.Empty()) SetBounds(Left(), Top(), Picture.Bitmap.Width(), Picture.Bitmap.Height());
    Invalidate();
}

void TImage::Paint(TCanvas& canvas) { canvas.Draw(0, 0, Picture.Bitmap); }
