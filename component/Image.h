#pragma once
// An image control: paints its picture's bitmap at its top-left corner and, with AutoSize,
// takes the bitmap's size whenever the picture changes. A transparent image leaves out the
// pixels of the bitmap's transparent colour.
#include "component/Bitmap.h"
#include "component/GraphicControl.h"

class TPicture {
public:
    TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TBitmap Bitmap;
    std::function<void(TPicture* sender)> OnChange;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TWinControl* parent);

    TPicture Picture;
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);

    void Paint(TCanvas& canvas) override;

private:
    void PictureChanged();

    bool m_autoSize = false;
    bool m_transparent = false;
};
