#pragma once
// An LED with numbered states, and the bitmap LED that owns one bitmap per state and shows the
// current one through a bitmap figure.
#include "component/Bitmap.h"
#include "kiln/Graphics/Figure/BmpFigure.h"
#include "kiln/KilnAssert.h"

#include <memory>
#include <vector>

namespace kiln {

class LED {
public:
    virtual ~LED() = default;
    virtual int StateCount() const = 0;
    virtual int State() const = 0;
    virtual void SetState(int state) = 0;
    virtual void Refresh() = 0;
    // The figure, moved to the LED's place first.
    virtual Figure& PlacedFigure() {
        Figure& figure = RawFigure();
        if (figure.X() != x || figure.Y() != y) figure.MoveBy(x - figure.X(), y - figure.Y());
        return figure;
    }
    virtual int Width() { return RawFigure().Width(); }
    virtual int Height() { return RawFigure().Height(); }
    virtual Figure& RawFigure() = 0;

protected:
    int x = 0;
    int y = 0;
};

namespace detail {

// The current state and the figure that shows it, over the LED's bitmaps.
template <typename F, typename V>
class BitmapLEDHelper {
public:
    BitmapLEDHelper(F figure, V* bitmaps) : m_figure(std::move(figure)), m_pBitmaps(bitmaps) {}

    int StateCount() const {
        KILN_ASSERT(m_pBitmaps);
        return static_cast<int>(m_pBitmaps->size());
    }
    int State() const { return m_state; }
    void SetState(int state) {
        KILN_ASSERT(state >= 0 && state < StateCount());
        if (state == m_state) return;
        m_state = state;
        m_figure.SetBitmap(*(*m_pBitmaps)[state]);
    }
    // The figure takes the current state's bitmap again, with whatever changed in it.
    void Refresh() {
        KILN_ASSERT(m_state >= 0 && m_state < StateCount());
        m_figure.SetBitmap(*(*m_pBitmaps)[m_state]);
    }
    F& Figure() { return m_figure; }

private:
    int m_state = -1;
    F m_figure;
    V* m_pBitmaps;
};

}  // namespace detail

template <typename P>
class TBitmapLED : public LED {
public:
    using Bitmaps = std::vector<std::unique_ptr<TBitmap>>;

    // `stateCount` empty bitmaps; the LED starts in state 0.
    TBitmapLED(P* painter, int stateCount) : m_helper(TBitmapFigure<P>(painter), &m_bitmaps) {
        for (int i = 0; i < stateCount; ++i) m_bitmaps.push_back(std::make_unique<TBitmap>());
        SetState(0);
    }
    ~TBitmapLED() override {
        while (!m_bitmaps.empty()) m_bitmaps.pop_back();
    }

    int StateCount() const override { return m_helper.StateCount(); }
    int State() const override { return m_helper.State(); }
    void SetState(int state) override { m_helper.SetState(state); }
    void Refresh() override { m_helper.Refresh(); }
    Figure& RawFigure() override { return m_helper.Figure(); }

    TBitmap& Bitmap(int index) {
        KILN_ASSERT(index >= 0);
        KILN_ASSERT(index < (int) m_bitmaps.size());
        return *m_bitmaps[index];
    }

private:
    Bitmaps m_bitmaps;
    detail::BitmapLEDHelper<TBitmapFigure<P>, Bitmaps> m_helper;
};

}  // namespace kiln
