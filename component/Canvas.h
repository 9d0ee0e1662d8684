#pragma once
// A drawing surface: a DC with the font, brush, pen and copy mode the forms set. Each operation
// selects what it needs for its own duration, so fonts and brushes may change between calls.
#include "component/Colors.h"
#include "component/Font.h"

#include <functional>
#include <string>

class TBitmap;

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

using TCopyMode = DWORD;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcPaint = SRCPAINT;

class TCanvas {
public:
    TCanvas() = default;
    // A canvas on a DC that someone else owns (a paint DC).
    explicit TCanvas(HDC dc) : m_dc(dc) {}
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle();

    TFont Font;
    TBrush Brush;
    TPen Pen;
    TCopyMode CopyMode = cmSrcCopy;
    std::function<void()> OnChange;

    void FillRect(const RECT& rect);
    void Rectangle(const RECT& rect);
    void CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect);
    void Draw(int x, int y, TBitmap& bitmap);
    void StretchDraw(const RECT& dest, TBitmap& bitmap);
    // The system's DrawText in this canvas's font and font colour; returns the text height.
    int DrawText(const std::string& text, RECT& rect, UINT format);
    int DrawText(const std::wstring& text, RECT& rect, UINT format);

protected:
    virtual HDC CreateHandle() { return nullptr; }
    void Changed();
    void ForgetHandle() { m_dc = nullptr; }

private:
    template <typename Text, typename SystemDrawText>
    int DrawTextWith(const Text& text, RECT& rect, UINT format, SystemDrawText systemDrawText);

    HDC m_dc = nullptr;
};
