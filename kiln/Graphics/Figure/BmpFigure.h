#pragma once
// Figures: things drawn at a position on a layer through a painter. A bitmap figure draws a
// copy of its own, so a bitmap that changes after it was handed over changes the picture only
// when the figure is given it again. Painter, layer and the layer's state saver are policies.
#include "component/Bitmap.h"
#include "kiln/KilnAssert.h"

#include <memory>

namespace kiln {

class Figure {
public:
    virtual ~Figure() = default;
    virtual void Draw() = 0;
    virtual void Erase() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual int X() const = 0;
    virtual int Y() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class BitmapFigure : public Figure {
public:
    void MoveBy(int dx, int dy) override {
        x += dx;
        y += dy;
    }
    int X() const override { return x; }
    int Y() const override { return y; }

private:
    int x = 0;
    int y = 0;
};

template <typename P>
class TBitmapFigure : public BitmapFigure {
public:
    explicit TBitmapFigure(P* painter) : m_painterPtr(painter) {}

    void SetBitmap(const TBitmap& source) {
        if (!m_bitmap) m_bitmap = std::make_unique<TBitmap>();
        m_bitmap->Assign(source);
    }
    void Draw() override {
        KILN_ASSERT(m_painterPtr);
        if (!m_bitmap || m_bitmap->Empty()) return;
        m_painterPtr->DrawBitmap(X(), Y(), *m_bitmap);
    }
    void Erase() override {
        KILN_ASSERT(m_painterPtr);
        if (m_bitmap) m_painterPtr->FillBackground(RECT{X(), Y(), X() + Width(), Y() + Height()});
    }
    int Width() const override { return m_bitmap ? m_bitmap->Width() : 0; }
    int Height() const override { return m_bitmap ? m_bitmap->Height() : 0; }

private:
    std::unique_ptr<TBitmap> m_bitmap;
    P* m_painterPtr;
};

// A canvas-state saver that saves and restores nothing.
template <typename Canvas>
struct NullSaver {
    void Save(Canvas) {}
    void Restore(Canvas) {}
};

// A canvas with a background colour and a size; growing it fills the new area with the background.
template <typename S>
class CanvasLayer {
public:
    explicit CanvasLayer(TCanvas* canvas) : m_canvas(canvas) {}

    TCanvas& Canvas() const { return *m_canvas; }
    void BeginDraw() { m_saver.Save(m_canvas); }
    void EndDraw() { m_saver.Restore(m_canvas); }
    void FillBackground(const RECT& rect) {
        const TBrush saved = m_canvas->Brush;
        m_canvas->Brush = TBrush{m_background, TBrushStyle::bsSolid};
        m_canvas->FillRect(rect);
        m_canvas->Brush = saved;
    }
    void Resize(int width, int height) {
        const int oldWidth = m_width;
        const int oldHeight = m_height;
        m_width = width;
        m_height = height;
        if (width > oldWidth) FillBackground(RECT{oldWidth, 0, width, height});
        if (height > oldHeight) FillBackground(RECT{0, oldHeight, oldWidth, height});
    }

private:
    TCanvas* m_canvas;
    TColor m_background = 0xFFFFFF;
    int m_width = 0;
    int m_height = 0;
    S m_saver;
};

// Draws bitmaps unscaled and unblended onto its layer's canvas in its drawing colour's brush and pen.
template <typename L>
class SimplePainter {
public:
    explicit SimplePainter(L* layer) : m_layer(layer) {}

    void DrawBitmap(int x, int y, TBitmap& bitmap) {
        m_layer->BeginDraw();
        TCanvas& canvas = m_layer->Canvas();
        canvas.Brush = TBrush{m_colour, TBrushStyle::bsSolid};
        canvas.Pen.Color = m_colour;
        canvas.Draw(x, y, bitmap);
        m_layer->EndDraw();
    }
    void FillBackground(const RECT& rect) { m_layer->FillBackground(rect); }

private:
    L* m_layer;
    TColor m_colour = clWhite;
};

}  // namespace kiln
