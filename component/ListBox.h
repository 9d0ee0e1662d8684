#pragma once
// An owner-drawn list with a fixed item height: whoever owns it paints the items (OnDrawItem) and
// tells their height (OnMeasureItem). A press on an item or the up and down keys select it and
// click the list; the wheel and the keys scroll it. Every message passes through WindowProc, so
// a helper may put its own handling in front.
#include "component/Bitmap.h"
#include "component/CustomControl.h"
#include "component/Font.h"
#include "component/OwnerDraw.h"

#include <functional>
#include <string>
#include <vector>

class TListBox;
using TDrawItemEvent = std::function<void(TListBox* list, int index, const RECT& rect, TOwnerDrawState state)>;
using TMeasureItemEvent = std::function<void(TListBox* list, int index, int& height)>;

class TListBox : public TCustomControl {
public:
    explicit TListBox(TWinControl* parent);

    int Count() const { return static_cast<int>(m_items.size()); }
    const std::string& Item(int index) const { return m_items.at(static_cast<size_t>(index)); }
    void Add(const std::string& item);
    void Clear();

    // -1 for none.
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    void SetItemHeight(int height);
    // The item at a point of the list's client area; -1 below the last item.
    int ItemAtPos(POINT point) const;
    RECT ItemRect(int index) const;

    TFont Font;
    // Where the items are painted and measured.
    TCanvas& Canvas() { return m_buffer.Canvas(); }
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    using TWndMethod = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;
    TWndMethod WindowProc;
    // The list's own handling, for the end of a chain of WindowProc helpers.
    LRESULT DefaultWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return TCustomControl::WndProc(msg, wParam, lParam); }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) final;
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    int VisibleCount() const;
    void ScrollTo(int topIndex);
    void MakeVisible(int index);
    void Paint();
    void MeasureFirstItem();

    std::vector<std::string> m_items;
    int m_itemIndex = -1;
    int m_itemHeight = 16;
    bool m_measured = false;
    int m_topIndex = 0;
    TBitmap m_buffer;
};
