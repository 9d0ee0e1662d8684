/*
 * Text layouts and the bitmap helpers that wrap the pixel routines, each helper calling Changed on
 * a bitmap after writing its pixels directly. The plain and owner-draw layouts draw through the
 * canvas with a transparent background and measure with DT_CALCRECT. The shaded layout renders the
 * text in white into a 32-bit bitmap and turns that into a blurred shadow. It blends the shadow
 * over a 24-bit copy of the canvas beneath, puts the copy back and draws the real text on top.
 * Shared instances are made on first use and are never deleted.
 */
#include "kiln/widget/layout/source/TLayout.h"

#include "kiln/widget/layout/source/GaussianFilter.h"
#include "kiln/widget/layout/source/PixelBlend.h"

#include <cstdlib>

namespace kiln {
namespace {

template <typename Text>
void PlainDrawText(TCanvas& canvas, const Text& text, const RECT& rect, UINT format) {
    // A transparent background keeps each text cell from painting over what lies beneath, which
    // the shadow relies on.
    SetBkMode(canvas.Handle(), TRANSPARENT);
    // The canvas's DrawText takes a modifiable RECT, so the copy keeps the caller's rectangle
    // unchanged.
    RECT target = rect;
    canvas.DrawText(text, target, format);
}

template <typename Text>
void PlainMeasureText(TCanvas& canvas, const Text& text, RECT& rect, UINT format) {
    RECT measured = rect;
    // DT_CALCRECT computes the extent without drawing, and the result then replaces the caller's
    // rectangle.
    canvas.DrawText(text, measured, format | DT_CALCRECT);
    rect = measured;
}

}  // namespace

void CopyCanvasRect(TCanvas& canvas, TBitmap& bitmap, const RECT& rect) {
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    // Copies from (rect.left, rect.top) of the canvas into the bitmap's origin, at the size just
    // set.
    BitBlt(bitmap.Canvas().Handle(), 0, 0, bitmap.Width(), bitmap.Height(), canvas.Handle(), rect.left, rect.top,
           SRCCOPY);
    bitmap.Changed();
}

void BlendBitmap(TBitmap& source, TBitmap& destination, std::uint8_t opacity) {
    BlendPixels(source.Pixels(), destination.Pixels(), opacity);
    destination.Changed();
}

void AlphaBlendBitmap(TBitmap& source, TBitmap& destination, std::uint8_t opacity) {
    // Blends the whole source at offset (0, 0).
    AlphaBlendBitmap(source, RECT{0, 0, source.Width(), source.Height()}, destination, 0, 0, opacity);
}

void AlphaBlendBitmap(TBitmap& source, const RECT& rect, TBitmap& destination, int offsetX, int offsetY,
                      std::uint8_t opacity) {
    // Kept as a named local because AlphaBlendPixels takes the source surface by pointer.
    const PixelSurface src = source.Pixels();
    AlphaBlendPixels(&src, PixelRect{rect.left, rect.top, rect.right, rect.bottom}, destination.Pixels(), offsetX,
                     offsetY, opacity);
    destination.Changed();
}

TTextLayout& TTextLayout::Shared() {
    // The object is allocated once and never deleted. Release does nothing for the base class, so
    // TextLayoutPtr can hold it.
    static TTextLayout* layout = new TTextLayout();  // lives as long as the process
    return *layout;
}

void TTextLayout::DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format) {
    PlainDrawText(canvas, text, rect, format);
}

void TTextLayout::DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format) {
    PlainDrawText(canvas, text, rect, format);
}

void TTextLayout::MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format) {
    PlainMeasureText(canvas, text, rect, format);
}

void TTextLayout::MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format) {
    PlainMeasureText(canvas, text, rect, format);
}

RECT TShadedTextLayout::Inner(const RECT& rect) const {
    // Shrinks the rectangle by the blur radius on every side: with radius 2, (0,0,100,20) becomes
    // (2,2,98,18).
    return {rect.left + m_radius, rect.top + m_radius, rect.right - m_radius, rect.bottom - m_radius};
}

template <typename Text>
void TShadedTextLayout::DrawShaded(TCanvas& canvas, const Text& text, const RECT& rect, UINT format) {
    const RECT inner = Inner(rect);
    // With shading off, only the text is drawn, still inside the inner rectangle.
    if (!m_shaded) {
        PlainDrawText(canvas, text, inner, format);
        return;
    }
    TBitmap shadow;
    shadow.SetPixelFormat(TPixelFormat::pf32bit);
    shadow.SetSize(rect.right - rect.left, rect.bottom - rect.top);
    // The caller's font is drawn in white, so glyphs reach full luma. MakeShadowPixels reads that
    // luma as coverage.
    shadow.Canvas().Font = canvas.Font;
    shadow.Canvas().Font.SetColor(clWhite);
    RECT innerInShadow = inner;
    // Moves the inner rectangle into the shadow bitmap's coordinates, whose origin is the corner
    // of rect.
    OffsetRect(&innerInShadow, -rect.left, -rect.top);
    PlainDrawText(shadow.Canvas(), text, innerInShadow, format);
    MakeShadow(shadow);

    TBitmap under;
    // Works on a copy of the canvas pixels under rect, so the shadow blends onto the real
    // background before being drawn back.
    CopyCanvasRect(canvas, under, rect);
    // The offsets shift the shadow, by one pixel right and down by default. Opacity 255 leaves the
    // blend to the shadow's own alpha.
    AlphaBlendBitmap(shadow, RECT{0, 0, shadow.Width(), shadow.Height()}, under, m_shadowOffsetX, m_shadowOffsetY, 255);
    canvas.Draw(rect.left, rect.top, under);
    // The text is drawn last, over its shadow, in the same inner rectangle the shadow was made
    // from.
    PlainDrawText(canvas, text, inner, format);
}

template <typename Text>
void TShadedTextLayout::MeasureShaded(TCanvas& canvas, const Text& text, RECT& rect, UINT format) {
    // Measuring starts from the inner rectangle, so the measured extent already includes the left
    // and top radius.
    RECT measured = Inner(rect);
    PlainMeasureText(canvas, text, measured, format);
    // Three pixels plus the offset add room for the shadow: with offset 1, right grows by 4 past
    // the text. Left and top stay as given.
    rect.right = measured.right + (m_shaded ? 3 + std::abs(m_shadowOffsetX) : 0);
    rect.bottom = measured.bottom + (m_shaded ? 3 + std::abs(m_shadowOffsetY) : 0);
}

void TShadedTextLayout::DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format) {
    DrawShaded(canvas, text, rect, format);
}

void TShadedTextLayout::DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format) {
    DrawShaded(canvas, text, rect, format);
}

void TShadedTextLayout::MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format) {
    MeasureShaded(canvas, text, rect, format);
}

void TShadedTextLayout::MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format) {
    MeasureShaded(canvas, text, rect, format);
}

void TShadedTextLayout::MakeShadow(TBitmap& shadow) {
    // ColorToRGB turns system colour constants into a plain RGB value before the bytes are split
    // out.
    const COLORREF colour = ColorToRGB(m_shadowColor);
    MakeShadowPixels(shadow.Pixels(), m_radius, m_sigma, m_shadeAlpha, GetRValue(colour), GetGValue(colour),
                     GetBValue(colour));
    shadow.Changed();
}

TOwnerDrawTextLayout& TOwnerDrawTextLayout::Shared() {
    static TOwnerDrawTextLayout* layout = new TOwnerDrawTextLayout();  // lives as long as the process
    return *layout;
}

void TOwnerDrawTextLayout::DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format,
                                    TOwnerDrawState state) {
    // The font colour is set before drawing. States that match neither case keep the canvas's
    // current colour.
    SetColorByState(canvas, state);
    PlainDrawText(canvas, text, rect, format);
}

void TOwnerDrawTextLayout::DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format,
                                    TOwnerDrawState state) {
    SetColorByState(canvas, state);
    PlainDrawText(canvas, text, rect, format);
}

void TOwnerDrawTextLayout::MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format) {
    PlainMeasureText(canvas, text, rect, format);
}

void TOwnerDrawTextLayout::MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format) {
    PlainMeasureText(canvas, text, rect, format);
}

void TOwnerDrawTextLayout::SetColorByState(TCanvas& canvas, TOwnerDrawState state) {
    // Greyed or disabled takes precedence over selected.
    if ((state & (odGrayed | odDisabled)) != 0)
        canvas.Font.SetColor(DisabledColor);
    else if ((state & odSelected) != 0)
        canvas.Font.SetColor(SelectedColor);
}

TFrameLayout& TFrameLayout::Shared() {
    static TFrameLayout* layout = new TFrameLayout();  // lives as long as the process
    return *layout;
}

// The frame adds no padding, so the content rectangle is the item rectangle.
RECT TFrameLayout::ContentRect(TCanvas&, const RECT& rect) { return rect; }

void TFrameLayout::Draw(TCanvas& canvas, const RECT& rect) { canvas.FillRect(rect); }

}  // namespace kiln
