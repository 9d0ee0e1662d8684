/*
 * Draws the caption through a shaded text layout while shading is on and the label is enabled, and
 * otherwise as a plain label. ShadedFlags turns the label's alignment, wrapping and accelerator
 * settings into draw-format flags. DoDrawText then hands those flags to the layout, which measures
 * or draws the text.
 */
#include "controls/VdLabel.h"

VdLabel::VdLabel(TWinControl* parent) : TLabel(parent), m_layout(std::make_unique<kiln::TShadedTextLayout>()) {}

void VdLabel::SetShaded(bool shaded) {
    m_layout->SetShaded(shaded);
    Invalidate();
}

UINT VdLabel::ShadedFlags(UINT flags) const {
    flags |= TextFormat;
    if (Layout == TTextLayout::tlCenter) flags |= DT_VCENTER;
    if (Layout == TTextLayout::tlBottom) flags |= DT_BOTTOM;
    // Wrapping clears any DT_SINGLELINE that TextFormat or the caller set, so the two flags never
    // combine.
    if (WordWrap()) flags = (flags & ~static_cast<UINT>(DT_SINGLELINE)) | DT_WORDBREAK;
    else flags |= DT_SINGLELINE;
    if (!ShowAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

// The shaded layout places the text vertically itself; the base label's offset would move it twice.
void VdLabel::Paint(TCanvas& canvas) {
    if (!DrawsShaded()) {
        TLabel::Paint(canvas);
        return;
    }
    RECT rect = {0, 0, Width(), Height()};
    if (!Transparent) {
        canvas.Brush.Color = Color;
        canvas.FillRect(rect);
    }
    DoDrawText(canvas, rect, 0);
}

void VdLabel::DoDrawText(TCanvas& canvas, RECT& rect, UINT flags) {
    if (!DrawsShaded()) {
        TLabel::DoDrawText(canvas, rect, flags | TextFormat);
        return;
    }
    const UINT format = ShadedFlags(flags);
    canvas.Font = Font;
    SetBkMode(canvas.Handle(), TRANSPARENT);
    // DT_CALCRECT asks only for the text's extent in rect; nothing is painted.
    if ((format & DT_CALCRECT) != 0) m_layout->MeasureText(canvas, Caption(), rect, format);
    else m_layout->DrawText(canvas, Caption(), rect, format);
}
