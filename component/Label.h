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

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // An auto-sized label fits its text again after every change of the font.
    TFont Font;
    TColor Color = clBtnFace;
    bool Transparent = false;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    bool ShowAccelChar = true;
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

    void Paint(TCanvas& canvas) override;

protected:
    // Draws (or with DT_CALCRECT measures) the caption in the rectangle.
    virtual void DoDrawText(TCanvas& canvas, RECT& rect, UINT flags);

private:
    void FontChanged();
    UINT TextFlags() const;
    void AdjustBounds();

    std::string caption_;
    bool wordWrap_ = false;
    bool autoSize_ = true;
};
