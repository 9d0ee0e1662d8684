/*
 * Draws the caption onto the button's display image after each redraw of the bitmap. Any change to
 * the font, the colours, the text, the wrap setting or the bounds leads to DoRepaint.
 */
#include "controls/VdButtonTx.h"

#include "component/GdiHandles.h"

VdButtonTx::VdButtonTx(TWinControl* parent) : VdButton(parent, "VdButtonTx") {
    Font.OnChange = [this](TFont*) { DoRepaint(); };
    FFontColors.OnChange = [this](VdCtrlFontColor*) { DoRepaint(); };
}

void VdButtonTx::SetText(const std::string& text) {
    m_caption = text;
    DoRepaint();
}

void VdButtonTx::SetWordWrap(bool wordWrap) {
    FWordWrap = wordWrap;
    DoRepaint();
}

// Does not repaint; the offset is read only when a sunken draw happens.
void VdButtonTx::SetDisp(int x, int y) {
    dispX = x;
    dispY = y;
}

void VdButtonTx::SetTextBounds(int left, int top, int width, int height) {
    m_textBounds = {left, top, left + width, top + height};
    DoRepaint();
}

// Laid out in the size the control will really have: a width the raised bitmap overrules does
// not move the caption.
void VdButtonTx::SetBounds(int left, int top, int width, int height) {
    // CanResize replaces these with the raised bitmap's size when there is one; with an 80×24
    // raised bitmap, SetBounds(…, 100, 30) lays the caption out in 0,0,80,24.
    int allowedWidth = width;
    int allowedHeight = height;
    if (CanResize(allowedWidth, allowedHeight)) SetTextBounds(0, 0, allowedWidth, allowedHeight);
    VdButton::SetBounds(left, top, width, height);
}

void VdButtonTx::ShowBitmap(int index) {
    VdButton::ShowBitmap(index);
    DoRepaint();
}

void VdButtonTx::ShowSunken() {
    // Set before the base call, because the base reaches the ShowBitmap override, whose repaint
    // draws the caption and uses up the flag.
    sunkenPending = true;
    VdButton::ShowSunken();
}

void VdButtonTx::Repaint() {
    // VdCustomControl::Repaint is passed over; DoRepaint has already redrawn the display.
    DoRepaint();
    TCustomControl::Repaint();
}

TColor VdButtonTx::GetFontColorOfCurState() const {
    TColor colour = Font.Color();
    switch (CurrentIndex()) {
    case lookSunken: colour = FFontColors.Sunken(); break;
    case lookFocused: colour = FFontColors.Focused(); break;
    // Raised falls to the default and uses the font colour; an unset disabled colour becomes
    // clGrayText instead of the font colour.
    case lookDisabled: colour = FFontColors.Disabled() == kColorNotSet ? clGrayText : FFontColors.Disabled(); break;
    default: break;
    }
    if (colour == kColorNotSet) colour = Font.Color();
    return ColorToRGB(colour);
}

// The display's bitmap is drawn afresh, the caption over it.
void VdButtonTx::DoRepaint() {
    RedrawImage();
    DrawCaption();
    Invalidate();
}

void VdButtonTx::DrawCaption() {
    RECT rect = m_textBounds;
    if (sunkenPending) {
        sunkenPending = false;
        OffsetRect(&rect, dispX, dispY);
    }
    TCanvas& canvas = ImageCanvas();
    SetBkMode(canvas.Handle(), TRANSPARENT);
    // The canvas font is restored afterwards, so the caption's font does not stay on the shared
    // display canvas.
    const TFont previous = canvas.Font;
    canvas.Font = Font;
    canvas.Font.SetColor(GetFontColorOfCurState());
    const UINT format = FWordWrap ? DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK
                                  : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    canvas.DrawText(m_caption, rect, format);
    canvas.Font = previous;
}
