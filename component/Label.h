#pragma once
// A text control painted on its parent: optional background, alignment, vertical layout,
// word wrap and auto-size. DoDrawText is the step a label with effects replaces.
#include "component/GraphicControl.h"

#include <string>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TWinControl* parent);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    // An auto-sized label fits its text again after every change of the font.
    TFont Font;
    TColor Color = clBtnFace;
    bool Transparent = false;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    bool ShowAccelChar = true;
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wordWrap);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    void Paint(TCanvas& canvas) override;

protected:
    // Draws (or with DT_CALCRECT measures) the caption in the rectangle.
    virtual void DoDrawText(TCanvas& canvas, RECT& rect, UINT flags);

private:
    void FontChanged();
    UINT TextFlags() const;
    void AdjustBounds();

    std::string m_caption;
    bool m_wordWrap = false;
    bool m_autoSize = true;
};
