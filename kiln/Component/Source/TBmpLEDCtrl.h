#pragma once
// The display inside every skinned control: a fixed number of state bitmaps, one current state,
// and a child image on which the current state's bitmap is painted. The image is disabled, so
// the mouse reaches the control that holds it, and keeps a fixed transparent colour.
#include "component/Image.h"
#include "kiln/Component/LED/BmpLED.h"
#include "kiln/Graphics/Figure/BmpFigure.h"
#include "kiln/Graphics/Source/WinRegion.h"

#include <memory>

namespace kiln {

class LEDCtrl {
public:
    virtual ~LEDCtrl() = default;
    virtual int StateCount() const = 0;
    virtual int State() const = 0;
    virtual void SetState(int state) = 0;
    virtual void Redraw() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// The canvas of an image's picture as a layer.
template <typename S>
class ImageLayer {
public:
    explicit ImageLayer(TWinControl* parent)
        : m_image(std::make_unique<TImage>(parent)), m_canvasLayer(&m_image->Picture.Bitmap.Canvas()) {
        m_image->SetEnabled(false);
        m_image->Picture.Bitmap.TransparentMode = TTransparentMode::tmFixed;
    }

    TImage& Image() const { return *m_image; }
    TCanvas& Canvas() const { return m_canvasLayer.Canvas(); }
    void BeginDraw() { m_canvasLayer.BeginDraw(); }
    void EndDraw() { m_canvasLayer.EndDraw(); }
    void FillBackground(const RECT& rect) { m_canvasLayer.FillBackground(rect); }
    void Resize(int width, int height) {
        m_image->Picture.Bitmap.SetSize(width, height);
        m_image->SetBounds(m_image->Left(), m_image->Top(), width, height);
        m_canvasLayer.Resize(width, height);
    }

private:
    std::unique_ptr<TImage> m_image;
    CanvasLayer<S> m_canvasLayer;
};

class TBmpLEDCtrl : public LEDCtrl {
public:
    // The image lies on `parent`; every state bitmap starts empty and the display in state 0.
    TBmpLEDCtrl(TWinControl* parent, int stateCount);
    ~TBmpLEDCtrl() override;
    TBmpLEDCtrl(const TBmpLEDCtrl&) = delete;
    TBmpLEDCtrl& operator=(const TBmpLEDCtrl&) = delete;

    int StateCount() const override;
    int State() const override;
    // Nothing when the state is the current one, even if its bitmap changed meanwhile.
    void SetState(int state) override;
    // Draws the current state's bitmap as it is now.
    void Redraw() override;
    void MoveBy(int dx, int dy) override;
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;

    TBitmap& Bitmap(int index);
    void SetBitmap(const TBitmap& bitmap, int index);
    // As RGB: system colours resolved, top byte cleared.
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor colour);
    bool GetTransparent() const;
    void SetTransparent(bool transparent);
    // The pixels of state `index` that do not have the transparent colour.
    void MakeRegion(WinRegion& region, int index);
    // The picture and the image take this size; new area is white until drawn over.
    void Resize(int width, int height);
    TCanvas& Canvas();

private:
    using Layer = ImageLayer<NullSaver<TCanvas*>>;
    using Painter = SimplePainter<Layer>;

    void BitmapChanged(TBitmap* sender);

    std::unique_ptr<Layer> m_layer;
    std::unique_ptr<Painter> m_painter;
    std::unique_ptr<TBitmapLED<Painter>> m_led;
};

}  // namespace kiln
