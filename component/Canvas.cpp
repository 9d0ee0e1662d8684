/*
 * Drawing operations of a canvas. Each one gets its DC from Handle, which makes it once through
 * the virtual CreateHandle and keeps it. Each operation that draws ends in Changed, which calls
 * OnChange if it is set. Draw and StretchDraw read the source bitmap through its own canvas's DC.
 */
#include "component/Canvas.h"

#include "component/Bitmap.h"

// A canvas built on a given DC never calls CreateHandle. The base CreateHandle returns null, so a
// default canvas asks again on every call.
HDC TCanvas::Handle() {
    if (m_dc == nullptr) m_dc = CreateHandle();
    return m_dc;
}

void TCanvas::Changed() {
    if (OnChange) OnChange();
}

void TCanvas::FillRect(const RECT& rect) {
    if (Brush.Style == TBrushStyle::bsClear) return;
    UniqueGdiObject brush(CreateSolidBrush(ColorToRGB(Brush.Color)));
    ::FillRect(Handle(), &rect, static_cast<HBRUSH>(brush.get()));
    Changed();
}

void TCanvas::Rectangle(const RECT& rect) {
    HDC dc = Handle();
    UniqueGdiObject pen(CreatePen(PS_SOLID, Pen.Width, ColorToRGB(Pen.Color)));
    // A clear brush selects the stock null brush, so only the outline is drawn and the inside
    // keeps its pixels.
    UniqueGdiObject brush(Brush.Style == TBrushStyle::bsClear ? nullptr : CreateSolidBrush(ColorToRGB(Brush.Color)));
    SelectedObject selectedPen(dc, pen.get());
    SelectedObject selectedBrush(dc, brush ? brush.get() : GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    Changed();
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
    // StretchBlt scales when the rectangles differ: copying 0,0,50,25 into 0,0,100,50 doubles each
    // side. CopyMode picks the raster operation.
    StretchBlt(Handle(), dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Handle(),
               sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top,
               CopyMode);
    Changed();
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    BitBlt(Handle(), x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
    Changed();
}

void TCanvas::StretchDraw(const RECT& dest, TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    HDC dc = Handle();
    // COLORONCOLOR drops rows and columns instead of blending them. The old mode is put back so
    // later users of the DC find it unchanged.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, bitmap.Canvas().Handle(), 0,
               0, bitmap.Width(), bitmap.Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    Changed();
}

// Both text kinds: the font selected for the call, the text in the font's colour.
template <typename Text, typename SystemDrawText>
int TCanvas::DrawTextWith(const Text& text, RECT& rect, UINT format, SystemDrawText systemDrawText) {
    HDC dc = Handle();
    SelectedObject font(dc, Font.Handle());
    SetTextColor(dc, ColorToRGB(Font.Color()));
    const int height = systemDrawText(dc, text.c_str(), -1, &rect, format);
    // With DT_CALCRECT the call only measures and fills in rect, so nothing has changed.
    if ((format & DT_CALCRECT) == 0) Changed();
    return height;
}

int TCanvas::DrawText(const std::string& text, RECT& rect, UINT format) {
    return DrawTextWith(text, rect, format, ::DrawTextA);
}

int TCanvas::DrawText(const std::wstring& text, RECT& rect, UINT format) {
    return DrawTextWith(text, rect, format, ::DrawTextW);
}
