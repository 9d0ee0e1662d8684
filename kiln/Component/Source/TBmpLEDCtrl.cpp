/*
 * Builds the skinned display from an image layer, a painter that draws on that layer, and a bitmap
 * LED that draws through the painter. State, geometry, transparency and bitmap calls are forwarded
 * to whichever of the three holds them. Each state bitmap's OnChange leads back to BitmapChanged,
 * so an edit to the current state's bitmap repaints the image. Edits to other states show only
 * once SetState selects them.
 */
#include "kiln/Component/Source/TBmpLEDCtrl.h"

#include "kiln/Graphics/Source/ColorValue.h"
#include "kiln/KilnAssert.h"

namespace kiln {

TBmpLEDCtrl::TBmpLEDCtrl(TWinControl* parent, int stateCount) {
    // At least one state is needed, because the LED's constructor selects state 0.
    KILN_ASSERT(stateCount > 0);
    // The order follows the pointers: the painter keeps the layer's address, and the LED's figure
    // keeps the painter's.
    m_layer = std::make_unique<Layer>(parent);
    m_painter = std::make_unique<Painter>(m_layer.get());
    m_led = std::make_unique<TBitmapLED<Painter>>(m_painter.get(), stateCount);
    // Each state bitmap reports its changes to this control, which repaints only when the sender
    // is the current state's bitmap.
    for (int i = 0; i < stateCount; ++i) Bitmap(i).OnChange = [this](TBitmap* sender) { BitmapChanged(sender); };
}

// The image goes first, then the painter, then the LED with its bitmaps.
TBmpLEDCtrl::~TBmpLEDCtrl() {
    m_layer.reset();
    m_painter.reset();
    m_led.reset();
}

int TBmpLEDCtrl::StateCount() const { return m_led->StateCount(); }

int TBmpLEDCtrl::State() const { return m_led->State(); }

void TBmpLEDCtrl::SetState(int state) {
    if (state == State()) return;
    // Selecting a state copies its bitmap into the figure, which is then painted at once; unlike
    // Redraw, this does not invalidate the image.
    m_led->SetState(state);
    m_led->PlacedFigure().Draw();
}

// The image is painted with the window's next paint, so whatever its owner draws over the
// bitmap first (a caption) shows in the same paint.
void TBmpLEDCtrl::Redraw() {
    // The figure draws its own copy, so without this Refresh it would paint the pixels it was
    // given when the state was last selected.
    m_led->Refresh();
    m_led->PlacedFigure().Draw();
    m_layer->Image().Invalidate();
}

// Only the image moves on its parent; the figure keeps its place on the image's canvas.
void TBmpLEDCtrl::MoveBy(int dx, int dy) {
    TImage& image = m_layer->Image();
    image.SetBounds(image.Left() + dx, image.Top() + dy, image.Width(), image.Height());
}

int TBmpLEDCtrl::Left() const { return m_layer->Image().Left(); }

int TBmpLEDCtrl::Top() const { return m_layer->Image().Top(); }

// Width and Height are those of the picture's bitmap, which Resize sets together with the image
// bounds.
int TBmpLEDCtrl::Width() const { return m_layer->Image().Picture.Bitmap.Width(); }

int TBmpLEDCtrl::Height() const { return m_layer->Image().Picture.Bitmap.Height(); }

TBitmap& TBmpLEDCtrl::Bitmap(int index) { return m_led->Bitmap(index); }

void TBmpLEDCtrl::SetBitmap(const TBitmap& bitmap, int index) { Bitmap(index).Assign(bitmap); }

TColor TBmpLEDCtrl::GetTransparentColor() const {
    return ColorValue(m_layer->Image().Picture.Bitmap.TransparentColor()).Rgb();
}

void TBmpLEDCtrl::SetTransparentColor(TColor colour) {
    m_layer->Image().Picture.Bitmap.SetTransparentColor(ColorValue(colour).Rgb());
}

bool TBmpLEDCtrl::GetTransparent() const { return m_layer->Image().Transparent(); }

void TBmpLEDCtrl::SetTransparent(bool transparent) { m_layer->Image().SetTransparent(transparent); }

void TBmpLEDCtrl::MakeRegion(WinRegion& region, int index) {
    TBitmap copy;
    // SetFromBitmap changes the pixel format of the bitmap it is given, so it gets a copy and the
    // state bitmap stays as it is.
    copy.Assign(Bitmap(index));
    region.SetFromBitmap(copy, GetTransparentColor());
}

void TBmpLEDCtrl::Resize(int width, int height) { m_layer->Resize(width, height); }

TCanvas& TBmpLEDCtrl::Canvas() { return m_layer->Image().Picture.Bitmap.Canvas(); }

// A sender that is none of the state bitmaps changes nothing.
void TBmpLEDCtrl::BitmapChanged(TBitmap* sender) {
    for (int i = 0; i < StateCount(); ++i) {
        if (&Bitmap(i) != sender) continue;
        if (i == State()) Redraw();
        return;
    }
}

}  // namespace kiln
