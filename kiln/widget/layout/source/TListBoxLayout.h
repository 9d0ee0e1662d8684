#pragma once
// Paints an owner-drawn list box: takes over its draw-item and measure-item handlers and its
// window procedure, keeping the previous ones. The custom layout fills each item in the
// selection colour or the list's own and writes its text with margins and alignments.
#include "component/ListBox.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <cstdint>

namespace kiln {

class TListBoxLayout {
public:
    TListBoxLayout() = default;
    virtual ~TListBoxLayout();
    TListBoxLayout(const TListBoxLayout&) = delete;
    TListBoxLayout& operator=(const TListBoxLayout&) = delete;

    void Attach(TListBox* listBox);
    void Detach();

protected:
    virtual void DrawItem(TListBox* listBox, int index, const RECT& rect, TOwnerDrawState state) = 0;
    virtual void MeasureItem(TListBox* listBox, int index, int& height) = 0;
    // Every message of the list box: the erase message, all others passed on.
    virtual LRESULT EraseBackground(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void Attached() {}
    virtual void Detached() {}
    LRESULT PreviousWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return m_previousWindowProc(msg, wParam, lParam); }

    TDrawItemEvent m_previousDrawItem;
    TMeasureItemEvent m_previousMeasureItem;
    TListBox::TWndMethod m_previousWindowProc;
    TListBox* m_listBox = nullptr;
};

enum class THorzAlign : std::uint8_t { Left, Right, Center };
enum class TVertAlign : std::uint8_t { Top, Bottom, Center };

class TCustomListBoxLayout : public TListBoxLayout {
public:
    TColor SelectionColor = clHighlight;
    THorzAlign HorzAlign = THorzAlign::Left;
    TVertAlign VertAlign = TVertAlign::Center;
    int LeftMargin = 0;
    int RightMargin = 0;
    int TopMargin = 0;
    int BottomMargin = 0;

protected:
    void DrawItem(TListBox* listBox, int index, const RECT& rect, TOwnerDrawState state) override;
    void MeasureItem(TListBox* listBox, int index, int& height) override;
    // The erase is done, and reported done, by the previous procedure; the items cover the rest.
    LRESULT EraseBackground(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void DrawItemBackground(TListBox* listBox, const RECT& rect, TOwnerDrawState state);
    virtual void DrawItemText(TListBox* listBox, int index, const RECT& rect, TOwnerDrawState state);

private:
    UINT TextFormat() const;

    TOwnerDrawTextLayout& m_textLayout = TOwnerDrawTextLayout::Shared();
    TFrameLayout& m_frameLayout = TFrameLayout::Shared();
};

}  // namespace kiln
