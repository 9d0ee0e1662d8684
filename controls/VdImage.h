#pragma once
// An image control that paints a 32-bit picture with its alpha channel over whatever lies
// beneath it on the parent; other pictures it paints as they are.
#include "component/Image.h"

#include <cstdint>
#include <memory>
#include <string>

class VdImage : public TImage {
public:
    explicit VdImage(TWinControl* parent) : TImage(parent) {}

    bool AlphaChannel() const { return FAlphaChannel; }
    void SetAlphaChannel(bool value);
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool value);
    std::uint8_t AlphaValue() const { return FAlphaValue; }
    void SetAlphaValue(std::uint8_t value);
    // Copies the picture and repaints.
    void SetPicture(const TBitmap& picture) { Picture.Bitmap.Assign(picture); }

    void Paint(TCanvas& canvas) override;

private:
    bool FAlphaChannel = false;
    bool FAlphaBlend = false;
    std::uint8_t FAlphaValue = 255;
};

// An image on `parent` at (left, top) showing the PNG `name` of the resource folder by its alpha,
// sized to it. Throws EFOpenError when the file cannot be opened.
std::unique_ptr<VdImage> CreateImageFromPng(TWinControl* parent, int left, int top, const std::string& name);
