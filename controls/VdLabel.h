#pragma once
// A label whose text can stand over a soft drop shadow: the settings dialog's section captions.
#include "component/Label.h"
#include "kiln/widget/layout/source/TLayout.h"

#include <cstdint>
#include <memory>

class VdLabel : public TLabel {
public:
    explicit VdLabel(TWinControl* parent);

    bool Shaded() const { return m_layout->GetShaded(); }
    // Repaints at once.
    void SetShaded(bool shaded);
    std::uint8_t ShadeAlphaValue() const { return m_layout->GetShadeAlpha(); }
    // Takes effect at the next paint.
    void SetShadeAlphaValue(std::uint8_t alpha) { m_layout->SetShadeAlpha(alpha); }
    // Extra draw-format flags for every drawing.
    UINT TextFormat = 0;

    void Paint(TCanvas& canvas) override;

protected:
    void DoDrawText(TCanvas& canvas, RECT& rect, UINT flags) override;

private:
    bool DrawsShaded() const { return Shaded() && Enabled(); }
    UINT ShadedFlags(UINT flags) const;

    std::unique_ptr<kiln::TShadedTextLayout> m_layout;
};
