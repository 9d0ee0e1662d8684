#pragma once
// A skinned button with a caption drawn on its display image in a colour per look. The first
// drawing after the button went down shows the caption moved by (dispX, dispY), so a press
// looks pushed in; any later drawing puts it back.
#include "component/Font.h"
#include "controls/VdButton.h"

#include <string>

class VdButtonTx : public VdButton {
public:
    explicit VdButtonTx(TWinControl* parent);

    // Every change repaints the caption.
    TFont Font;
    const std::string& GetText() const { return m_caption; }
    void SetText(const std::string& text);
    VdThreeStateFontColor& FontColors() { return FFontColors; }
    void SetFontColors(const VdThreeStateFontColor& value) { FFontColors.Assign(value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    // The caption's displacement while sunken; takes effect at the next press.
    void SetDisp(int x, int y);
    // The rectangle, in control coordinates, the caption is laid out in.
    void SetTextBounds(int left, int top, int width, int height);
    const RECT& TextBounds() const { return m_textBounds; }

    // The caption is centred on the control's whole (raised bitmap's) size.
    void SetBounds(int left, int top, int width, int height) override;
    void ShowBitmap(int index) override;
    void ShowSunken() override;
    void Repaint() override;
    // The caption's colour for the requested look, as RGB.
    TColor GetFontColorOfCurState() const;

private:
    void DoRepaint();
    void DrawCaption();

    int dispX = 2;
    int dispY = 2;
    bool sunkenPending = false;
    RECT m_textBounds = {0, 0, 0, 0};
    VdThreeStateFontColor FFontColors;
    bool FWordWrap = false;
    std::string m_caption;
};
