#pragma once
// Text layouts (plain, with a blurred drop shadow, coloured by list-item state), the frame
// layout of list items, and the bitmap operations the skinned forms blend their PNGs with.
#include "component/Bitmap.h"
#include "component/Canvas.h"
#include "component/OwnerDraw.h"

#include <cstdint>
#include <memory>
#include <string>


namespace kiln {

// The bitmap becomes a 24-bit copy of the rectangle of the canvas.
void CopyCanvasRect(TCanvas& canvas, TBitmap& bitmap, const RECT& rect);
// The whole source over the destination at (0, 0) with constant opacity.
void BlendBitmap(TBitmap& source, TBitmap& destination, std::uint8_t opacity);
// A 32-bit source over the destination by its per-pixel alpha, scaled by the opacity below 255.
void AlphaBlendBitmap(TBitmap& source, TBitmap& destination, std::uint8_t opacity);
void AlphaBlendBitmap(TBitmap& source, const RECT& rect, TBitmap& destination, int offsetX, int offsetY,
                      std::uint8_t opacity);

class TLayoutBase {
public:
    virtual ~TLayoutBase() = default;
};

class TTextLayout : public TLayoutBase {
public:
    // The process-wide plain layout.
    static TTextLayout& Shared();

    virtual void DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format);
    virtual void DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format);
    virtual void MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format);
    virtual void MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format);
    // Ends the caller's use of the layout: nothing for the shared one.
    virtual void Release() {}
};

// Owns a layout through Release, so a shared layout and an own one are held alike.
struct ReleaseLayout {
    void operator()(TTextLayout* layout) const { layout->Release(); }
};
using TextLayoutPtr = std::unique_ptr<TTextLayout, ReleaseLayout>;

// Text over a soft shadow: the text's coverage blurred with a Gaussian kernel, offset by one
// pixel, drawn in the shadow colour at up to the shade alpha. The text keeps `radius` pixels
// from the rectangle's edges so the blur has room.
class TShadedTextLayout : public TTextLayout {
public:
    void DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format) override;
    void DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format) override;
    void MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format) override;
    void MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format) override;
    void Release() override { delete this; }
    // White-on-black text in a 32-bit bitmap becomes the shadow: shadow colour, blurred alpha.
    virtual void MakeShadow(TBitmap& shadow);

    std::uint8_t GetShadeAlpha() const { return m_shadeAlpha; }
    void SetShadeAlpha(std::uint8_t alpha) { m_shadeAlpha = alpha; }
    bool GetShaded() const { return m_shaded; }
    void SetShaded(bool shaded) { m_shaded = shaded; }

private:
    template <typename Text>
    void DrawShaded(TCanvas& canvas, const Text& text, const RECT& rect, UINT format);
    template <typename Text>
    void MeasureShaded(TCanvas& canvas, const Text& text, RECT& rect, UINT format);
    RECT Inner(const RECT& rect) const;

    int m_shadowOffsetX = 1;
    int m_shadowOffsetY = 1;
    std::uint8_t m_shadeAlpha = 120;
    TColor m_shadowColor = clBlack;
    int m_radius = 2;
    float m_sigma = 1.0f;
    bool m_shaded = true;
};

// List-item text: greyed or disabled items in one colour, selected items in another.
class TOwnerDrawTextLayout : public TLayoutBase {
public:
    static TOwnerDrawTextLayout& Shared();

    virtual void DrawText(TCanvas& canvas, const std::string& text, const RECT& rect, UINT format,
                          TOwnerDrawState state);
    virtual void DrawText(TCanvas& canvas, const std::wstring& text, const RECT& rect, UINT format,
                          TOwnerDrawState state);
    virtual void MeasureText(TCanvas& canvas, const std::string& text, RECT& rect, UINT format);
    virtual void MeasureText(TCanvas& canvas, const std::wstring& text, RECT& rect, UINT format);
    virtual void SetColorByState(TCanvas& canvas, TOwnerDrawState state);

    TColor SelectedColor = clHighlightText;
    TColor DisabledColor = clGrayText;
};

// The background of a list item: the rectangle in the canvas's current brush.
class TFrameLayout : public TLayoutBase {
public:
    static TFrameLayout& Shared();

    virtual RECT ContentRect(TCanvas& canvas, const RECT& rect);
    virtual void Draw(TCanvas& canvas, const RECT& rect);
};

}  // namespace kiln
