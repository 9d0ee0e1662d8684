/*
 * Keeps an auto-sized label fitted to its caption: caption, font and word-wrap changes each run
 * AdjustBounds, which measures the text with DoDrawText and DT_CALCRECT on a memory DC. Paint
 * fills the background unless transparent, measures again to shift the text for centre or bottom
 * layout, then draws.
 */
#include "component/Label.h"

#include "component/GdiHandles.h"

TLabel::TLabel(TWinControl* parent) : TGraphicControl(parent) {
    Font.OnChange = [this](TFont*) { FontChanged(); };
}

void TLabel::SetCaption(const std::string& caption) {
    m_caption = caption;
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::SetWordWrap(bool wordWrap) {
    m_wordWrap = wordWrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    AdjustBounds();
}

UINT TLabel::TextFlags() const {
    // Indexed in TAlignment's order: left, right, centre.
    static constexpr UINT kAlignment[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | kAlignment[static_cast<int>(Alignment)];
    if (m_wordWrap) flags |= DT_WORDBREAK;
    if (!ShowAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

void TLabel::DoDrawText(TCanvas& canvas, RECT& rect, UINT flags) {
    // An empty caption still measures one line high.
    std::string text = m_caption.empty() && (flags & DT_CALCRECT) != 0 ? std::string(" ") : m_caption;
    canvas.Font = Font;
    if (!Enabled()) canvas.Font.SetColor(clGrayText);
    SetBkMode(canvas.Handle(), TRANSPARENT);
    canvas.DrawText(text, rect, flags);
}

void TLabel::AdjustBounds() {
    if (!m_autoSize) return;
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    TCanvas canvas(dc.get());
    // With word wrap the current width bounds the lines and the height is found; without it the
    // measured extent sets both width and height.
    RECT rect = {0, 0, m_wordWrap ? Width() : 0, 0};
    DoDrawText(canvas, rect, TextFlags() | DT_CALCRECT);
    SetBounds(Left(), Top(), rect.right, rect.bottom);
}

void TLabel::Paint(TCanvas& canvas) {
    RECT rect = {0, 0, Width(), Height()};
    if (!Transparent) {
        canvas.Brush.Color = Color;
        canvas.FillRect(rect);
    }
    if (Layout != TTextLayout::tlTop) {
        RECT measured = rect;
        DoDrawText(canvas, measured, TextFlags() | DT_CALCRECT);
        // Example: a 28-pixel-high label whose text measures 13 has 15 free pixels; bottom layout
        // moves the text down 15, centre down 7 (integer halving).
        const int free = rect.bottom - measured.bottom;
        OffsetRect(&rect, 0, Layout == TTextLayout::tlBottom ? free : free / 2);
    }
    DoDrawText(canvas, rect, TextFlags());
}
