/*
 * Adds owner-draw behaviour to a list box by replacing its draw-item, measure-item and
 * window-procedure handlers with calls into this object. The previous handlers are kept so that
 * Detach, which the destructor also runs, can put them back. The custom layout paints each item's
 * background through the frame layout in the selection or list colour. It then draws the item's
 * text inside the margins through the owner-draw text layout, and measures item height as text
 * height plus margins.
 */
#include "kiln/widget/layout/source/TListBoxLayout.h"

namespace kiln {

TListBoxLayout::~TListBoxLayout() { Detach(); }

void TListBoxLayout::Attach(TListBox* listBox) {
    // Restores any earlier list box first, so attaching twice never saves this object's own
    // lambdas as the "previous" handlers.
    Detach();
    m_listBox = listBox;
    m_previousDrawItem = listBox->OnDrawItem;
    m_previousMeasureItem = listBox->OnMeasureItem;
    m_previousWindowProc = listBox->WindowProc;
    // The lambdas capture this, so the layout must detach before it dies, and the destructor does
    // that.
    listBox->OnDrawItem = [this](TListBox* list, int index, const RECT& rect, TOwnerDrawState state) {
        DrawItem(list, index, rect, state);
    };
    listBox->OnMeasureItem = [this](TListBox* list, int index, int& height) { MeasureItem(list, index, height); };
    listBox->WindowProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return EraseBackground(msg, wParam, lParam); };
    Attached();
}

void TListBoxLayout::Detach() {
    // Detaching when not attached does nothing, so it may run more than once.
    if (m_listBox == nullptr) return;
    m_listBox->OnDrawItem = m_previousDrawItem;
    m_listBox->OnMeasureItem = m_previousMeasureItem;
    m_listBox->WindowProc = m_previousWindowProc;
    m_listBox = nullptr;
    Detached();
}

LRESULT TListBoxLayout::EraseBackground(UINT msg, WPARAM wParam, LPARAM lParam) {
    return PreviousWindowProc(msg, wParam, lParam);
}

LRESULT TCustomListBoxLayout::EraseBackground(UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = PreviousWindowProc(msg, wParam, lParam);
    // The previous procedure still runs, but WM_ERASEBKGND reports the background as erased;
    // DrawItemBackground paints each item instead.
    return msg == WM_ERASEBKGND ? 1 : result;
}

UINT TCustomListBoxLayout::TextFormat() const {
    static constexpr UINT kHorz[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    static constexpr UINT kVert[] = {0, DT_BOTTOM, DT_VCENTER};
    // The enums index the tables: HorzAlign 0, 1, 2 give left, right and centre, and VertAlign 0
    // is top. DT_BOTTOM and DT_VCENTER act only with DT_SINGLELINE.
    return kHorz[static_cast<int>(HorzAlign)] | DT_SINGLELINE | kVert[static_cast<int>(VertAlign)];
}

void TCustomListBoxLayout::DrawItem(TListBox* listBox, int index, const RECT& rect, TOwnerDrawState state) {
    DrawItemBackground(listBox, rect, state);
    // Each margin shrinks the item rectangle on its own side before the text is drawn.
    const RECT text = {rect.left + LeftMargin, rect.top + TopMargin, rect.right - RightMargin, rect.bottom - BottomMargin};
    DrawItemText(listBox, index, text, state);
}

void TCustomListBoxLayout::DrawItemBackground(TListBox* listBox, const RECT& rect, TOwnerDrawState state) {
    TCanvas& canvas = listBox->Canvas();
    // The frame layout fills with the canvas brush, so the colour must be set here first.
    canvas.Brush.Color = (state & odSelected) != 0 ? SelectionColor : listBox->Color;
    m_frameLayout.Draw(canvas, rect);
}

void TCustomListBoxLayout::DrawItemText(TListBox* listBox, int index, const RECT& rect, TOwnerDrawState state) {
    TCanvas& canvas = listBox->Canvas();
    // Restores the list box font before the text layout may recolour it by state.
    canvas.Font = listBox->Font;
    m_textLayout.DrawText(canvas, listBox->Item(index), rect, TextFormat(), state);
}

void TCustomListBoxLayout::MeasureItem(TListBox* listBox, int index, int& height) {
    // Starts at width 0 and the current height. DT_CALCRECT with a single line widens the
    // rectangle to fit the text.
    RECT rect = {0, 0, 0, height};
    TCanvas& canvas = listBox->Canvas();
    canvas.Font = listBox->Font;
    m_textLayout.MeasureText(canvas, listBox->Item(index), rect, TextFormat() | DT_CALCRECT);
    // A text 13 pixels high with top and bottom margins of 2 gives an item height of 17.
    height = (rect.bottom - rect.top) + TopMargin + BottomMargin;
}

}  // namespace kiln
