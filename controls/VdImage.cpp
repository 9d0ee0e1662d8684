/*
 * Paints an image control that can composite a 32-bit picture by its alpha over what is already
 * drawn beneath it, with an optional constant opacity. The setters repaint only when the result
 * could change, and a factory builds the control from a resource PNG.
 */
#include "controls/VdImage.h"

#include "component/ExeFolder.h"
#include "gfx/PngReader.h"
#include "kiln/widget/layout/source/TLayout.h"

void VdImage::SetAlphaChannel(bool value) {
    if (value == FAlphaChannel) return;
    FAlphaChannel = value;
    Invalidate();
}

void VdImage::SetAlphaBlend(bool value) {
    if (value == FAlphaBlend) return;
    FAlphaBlend = value;
    Invalidate();
}

void VdImage::SetAlphaValue(std::uint8_t value) {
    FAlphaValue = value;
    if (FAlphaBlend) Invalidate();
}

void VdImage::Paint(TCanvas& canvas) {
    TBitmap& picture = Picture.Bitmap;
    if (Width() == 0 || Height() == 0 || picture.Empty()) return;
    // Only a 32-bit picture carries alpha, so any other picture is drawn as it is. Any picture is
    // also drawn as it is while AlphaChannel is off.
    if (!FAlphaChannel || picture.PixelFormat() != TPixelFormat::pf32bit) {
        canvas.Draw(0, 0, picture);
        return;
    }
    TBitmap under;
    kiln::CopyCanvasRect(canvas, under, RECT{0, 0, Width(), Height()});
    // The constant opacity is used only while AlphaBlend is on; otherwise 255 is passed.
    kiln::AlphaBlendBitmap(picture, under, FAlphaBlend ? FAlphaValue : 255);
    canvas.Draw(0, 0, under);
}

std::unique_ptr<VdImage> CreateImageFromPng(TWinControl* parent, int left, int top, const std::string& name) {
    auto image = std::make_unique<VdImage>(parent);
    LoadPng(GetResourceFolder() + name, image->Picture.Bitmap);
    image->SetAlphaChannel(true);
    image->SetAutoSize(true);
    image->SetBounds(left, top, image->Width(), image->Height());
    return image;
}
