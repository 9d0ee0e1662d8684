#pragma once
// Layered top-level windows. LayeredWindowMaker keeps the window's own painting and adds a
// whole-window opacity and a colour key; the per-pixel family replaces the painting by a 32-bit
// bitmap pushed to the window manager. Both look their system function up at run time, so the
// program still starts on a system without it.
#include "component/Bitmap.h"
#include "component/Form.h"
#include "component/GdiHandles.h"
#include "component/CriticalSection.h"
#include "kiln/Graphics/Source/ColorValue.h"
#include "kiln/widget/Source/TShapedForm.h"

#include <cstdint>
#include <memory>

namespace kiln {

using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
                                                  DWORD);

class LayeredWindowMaker {
public:
    LayeredWindowMaker();
    virtual ~LayeredWindowMaker() = default;

    bool IsEnabled() const { return m_setLayeredWindowAttributes != nullptr; }
    // Layered with the current settings, or not layered when neither key nor opacity is wanted.
    BOOL Apply(HWND window);
    void Remove(HWND window);

    void SetColorKey(TColor colour) { m_colorKey = ColorValue(colour); }
    COLORREF GetColorKey() const { return m_colorKey.Rgb(); }
    void SetUseColorKey(bool use) { m_useColorKey = use; }
    void SetUseAlpha(bool use) { m_useAlpha = use; }
    void SetAlpha(std::uint8_t alpha) { m_alpha = alpha; }

private:
    ColorValue m_colorKey;
    bool m_useColorKey = false;
    bool m_useAlpha = false;
    std::uint8_t m_alpha = 255;
    SetLayeredWindowAttributesFunction m_setLayeredWindowAttributes;
};

// The shaped form made colour-keyed: wherever the skin or the form shows the key, the desktop shows.
class TLayeredFormMaker : public TShapedFormMaker {
public:
    TLayeredFormMaker();

    void Apply(TForm* form, TImage* image) override;
    void Detach(TForm* form) override;
    void SetTransparentColor(TColor colour) override;
    TColor GetTransparentColor() const override;
    // Switches the whole-window opacity on or off; applies at once when attached.
    void SetAlphaEnabled(bool enabled);
    // Takes effect at the next Update().
    void SetAlpha(std::uint8_t alpha);

private:
    std::unique_ptr<LayeredWindowMaker> layered;
};

class PerPixelLayeredWindowBase {
public:
    PerPixelLayeredWindowBase();
    virtual ~PerPixelLayeredWindowBase() = default;

    bool IsEnabled() const { return m_updateLayeredWindow != nullptr; }
    BOOL Apply(TForm* form, TBitmap& bitmap) { return Apply(form->Handle(), bitmap); }
    // The window takes the bitmap's pixels and size at its current position. A 32-bit bitmap goes
    // as a premultiplied copy that is made again only when the bitmap has changed since, so a
    // fade step that changes nothing but the constant opacity costs the push alone.
    BOOL Apply(HWND window, TBitmap& bitmap);

    void SetClickThrough(bool clickThrough) { m_clickThrough = clickThrough; }
    void SetUseConstantAlpha(bool use) { m_useConstantAlpha = use; }
    void SetAlpha(std::uint8_t alpha) { m_alpha = alpha; }
    void SetUsePerPixelAlpha(bool use) { m_usePerPixelAlpha = use; }
    // A 32-bit bitmap whose colours are already multiplied by alpha is pushed as it is, without a copy.
    void SetSourcePremultiplied(bool premultiplied) { m_sourcePremultiplied = premultiplied; }

protected:
    virtual HBITMAP GetBitmapHandle(TBitmap& bitmap) = 0;

private:
    BOOL Push(HWND window, HBITMAP bitmap, const BLENDFUNCTION& blend);
    // The premultiplied copy of the pixels behind `stamp`; null when the bitmap cannot be read.
    HBITMAP Premultiplied(HBITMAP bitmap, std::uint32_t stamp);

    bool m_clickThrough = false;
    bool m_useConstantAlpha = false;
    std::uint8_t m_alpha = 255;
    bool m_usePerPixelAlpha = false;
    bool m_sourcePremultiplied = false;
    UpdateLayeredWindowFunction m_updateLayeredWindow;
    UniqueGdiObject m_premultiplied;
    std::uint32_t m_premultipliedStamp = 0;
    // The GUI thread and the animation thread both push: the copy is replaced under this lock.
    CriticalSection m_pushing;
};

class TPerPixelLayeredWindowMaker : public PerPixelLayeredWindowBase {
protected:
    HBITMAP GetBitmapHandle(TBitmap& bitmap) override { return bitmap.Handle(); }
};

// A 32-bit top-down copy of the bitmap with colours multiplied by alpha: what the window manager
// expects, while the skins keep straight alpha. Null when the bitmap cannot be read.
UniqueGdiObject PremultipliedCopy(HBITMAP bitmap);

// Replaces the window's two layering bits; true when that changed the style.
bool UpdateLayeredStyle(HWND window, bool layered, bool clickThrough);

}  // namespace kiln
