/*
 * Keeps only the strings, the selected index and the first visible row (m_topIndex); all geometry
 * follows from the fixed m_itemHeight. Mouse and key input select through SetItemIndex, which
 * scrolls the item into view, and painting hands each visible row to OnDrawItem.
 */
#include "component/ListBox.h"

#include "component/GdiHandles.h"

#include <algorithm>
#include <windowsx.h>

TListBox::TListBox(TWinControl* parent) : TCustomControl(parent, "TListBox") {
    Color = clWindow;
    WindowProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultWindowProc(msg, wParam, lParam); };
    Font.OnChange = [this](TFont*) { Invalidate(); };
}

// This final override sends every message through WindowProc, so whatever that function is set to
// decides what the list sees.
LRESULT TListBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); }

void TListBox::Add(const std::string& item) {
    m_items.push_back(item);
    MeasureFirstItem();
    Invalidate();
}

void TListBox::Clear() {
    m_items.clear();
    m_itemIndex = -1;
    m_topIndex = 0;
    Invalidate();
}

void TListBox::SetItemIndex(int index) {
    // Any index outside the items, such as 5 in a list of 3, becomes -1 (no selection).
    if (index < -1 || index >= Count()) index = -1;
    m_itemIndex = index;
    MakeVisible(index);
    Invalidate();
}

void TListBox::SetItemHeight(int height) {
    // At least 1, so VisibleCount and ItemAtPos never divide by zero.
    m_itemHeight = std::max(1, height);
    Invalidate();
}

// A fixed item height is asked for once, with the first item, as the system's owner-drawn lists do.
void TListBox::MeasureFirstItem() {
    if (m_measured || !OnMeasureItem) return;
    m_measured = true;
    int height = m_itemHeight;
    Canvas().Font = Font;
    OnMeasureItem(this, 0, height);
    SetItemHeight(height);
}

// Partly shown rows don't count, and never fewer than one: a 40-pixel list of 16-pixel items shows
// 2.
int TListBox::VisibleCount() const { return std::max(1, Height() / m_itemHeight); }

int TListBox::ItemAtPos(POINT point) const {
    if (point.y < 0) return -1;
    // Example: with topIndex 3 and height 16, y 40 falls in row 2, item 5.
    const int index = m_topIndex + point.y / m_itemHeight;
    return index < Count() ? index : -1;
}

RECT TListBox::ItemRect(int index) const {
    const int top = (index - m_topIndex) * m_itemHeight;
    return {0, top, Width(), top + m_itemHeight};
}

void TListBox::ScrollTo(int topIndex) {
    // The last full page is the furthest scroll: 10 items with 4 visible allow top indexes 0 to 6.
    topIndex = std::clamp(topIndex, 0, std::max(0, Count() - VisibleCount()));
    if (topIndex == m_topIndex) return;
    m_topIndex = topIndex;
    Invalidate();
}

void TListBox::MakeVisible(int index) {
    if (index < 0) return;
    if (index < m_topIndex) ScrollTo(index);
    else if (index >= m_topIndex + VisibleCount()) ScrollTo(index - VisibleCount() + 1);
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const int index = ItemAtPos(POINT{x, y});
    if (button == TMouseButton::mbLeft && index >= 0) SetItemIndex(index);
    TCustomControl::MouseDown(button, shift, x, y);
}

void TListBox::KeyDown(WORD& key, TShiftState shift) {
    const int step = key == VK_DOWN ? 1 : key == VK_UP ? -1 : 0;
    if (step != 0 && Count() > 0) {
        // With nothing selected either arrow picks the first item; otherwise it moves one step and
        // stops at either end.
        const int next = std::clamp(m_itemIndex < 0 ? 0 : m_itemIndex + step, 0, Count() - 1);
        if (next != m_itemIndex) {
            SetItemIndex(next);
            Click();
        }
    }
    TCustomControl::KeyDown(key, shift);
}

bool TListBox::Dispatch(UINT msg, WPARAM wParam, LPARAM, LRESULT& result) {
    result = 0;
    switch (msg) {
    case WM_PAINT:
        Paint();
        return true;
    case WM_MOUSEWHEEL:
        // One notch (WHEEL_DELTA) scrolls one item; a positive delta moves toward the first item.
        ScrollTo(m_topIndex - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return true;
    case WM_GETDLGCODE:
        result = DLGC_WANTARROWS;
        return true;
    default:
        return false;
    }
}

// Into the canvas's bitmap first, so a repaint never shows the list half drawn.
void TListBox::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    // At least 1×1, so a zero-sized control still has a bitmap to draw into.
    m_buffer.SetSize(std::max(1, Width()), std::max(1, Height()));
    TCanvas& canvas = Canvas();
    canvas.Brush.Color = Color;
    canvas.FillRect(RECT{0, 0, Width(), Height()});
    // One extra row covers the partly shown item at the bottom.
    const int last = std::min(Count(), m_topIndex + VisibleCount() + 1);
    for (int index = m_topIndex; index < last && OnDrawItem; ++index) {
        canvas.Font = Font;
        canvas.Brush.Color = Color;
        TOwnerDrawState state = index == m_itemIndex ? TOwnerDrawState{odSelected} : 0;
        if (!Enabled()) state |= odDisabled;
        if (index == m_itemIndex && Focused()) state |= odFocused;
        OnDrawItem(this, index, ItemRect(index), state);
    }
    BitBlt(dc, 0, 0, Width(), Height(), canvas.Handle(), 0, 0, SRCCOPY);
    EndPaint(Handle(), &ps);
}
