/*
 * Carries out both layering paths. LayeredWindowMaker sets the layered style and passes a colour
 * key and opacity to SetLayeredWindowAttributes. PerPixelLayeredWindowBase pushes a bitmap through
 * UpdateLayeredWindow, first turning a 32-bit source into a cached premultiplied copy. Both
 * functions are looked up in user32.dll when the objects are built and are null where the system
 * lacks them. UpdateLayeredStyle is the one place that changes the two style bits.
 */
#include "kiln/widget/Source/LayeredWindow.h"

#include "component/DynamicLink.h"
#include "component/GdiHandles.h"
#include "kiln/KilnAssert.h"
#include "kiln/widget/Source/Premultiply.h"

namespace kiln {
namespace {

// Clears the layered bit and sets click-through as asked. The redraw with erase makes the window
// paint itself again, and it runs only when the style actually changed.
void RemoveLayering(HWND window, bool clickThrough) {
    if (UpdateLayeredStyle(window, false, clickThrough))
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

}  // namespace

UniqueGdiObject PremultipliedCopy(HBITMAP bitmap) {
    BITMAP info = {};
    // An unreadable handle gives an empty object, which callers treat as failure.
    if (GetObjectA(bitmap, sizeof(info), &info) == 0) return UniqueGdiObject();
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for a top-down section, so row 0 is the top row.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueGdiObject copy(CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy) return copy;
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    // The pixels are read through the same 32-bit header, so a source of any depth arrives as
    // 4-byte pixels in the section.
    GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(info.bmHeight), bits, &header, DIB_RGB_COLORS);
    // The stride is width times 4 with no padding, which holds for 32-bit rows; the pixels are
    // premultiplied in place, serving as both source and destination.
    const PixelSurface pixels{static_cast<std::uint8_t*>(bits), static_cast<std::ptrdiff_t>(info.bmWidth) * 4,
                              info.bmWidth, info.bmHeight, 4};
    PremultiplyPixels(pixels, pixels);
    return copy;
}

bool UpdateLayeredStyle(HWND window, bool layered, bool clickThrough) {
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    const LONG_PTR bits = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    // For example, layered true and clickThrough false gives WS_EX_LAYERED alone, so a style with
    // both bits set is rewritten with the transparent bit cleared.
    const LONG_PTR wanted = (layered ? WS_EX_LAYERED : 0) | (clickThrough ? WS_EX_TRANSPARENT : 0);
    // No write happens when the two bits already match, and the false result lets callers skip a
    // redraw.
    if ((style & bits) == wanted) return false;
    // All other extended style bits are kept.
    SetWindowLongPtrA(window, GWL_EXSTYLE, (style & ~bits) | wanted);
    return true;
}

LayeredWindowMaker::LayeredWindowMaker()
    : m_setLayeredWindowAttributes(ProcAddress<SetLayeredWindowAttributesFunction>("user32.dll", "SetLayeredWindowAttributes")) {}

BOOL LayeredWindowMaker::Apply(HWND window) {
    KILN_ASSERT(IsEnabled());
    // With neither key nor opacity wanted, the window is unlayered instead of layered to no
    // effect, and this counts as success.
    if (!m_useColorKey && !m_useAlpha) {
        Remove(window);
        return TRUE;
    }
    UpdateLayeredStyle(window, true, false);
    // For example, alpha alone gives only LWA_ALPHA, so the call ignores the colour key passed
    // with it.
    const DWORD flags = (m_useAlpha ? LWA_ALPHA : 0) | (m_useColorKey ? LWA_COLORKEY : 0);
    return m_setLayeredWindowAttributes(window, m_colorKey.Rgb(), m_alpha, flags);
}

void LayeredWindowMaker::Remove(HWND window) { RemoveLayering(window, false); }

TLayeredFormMaker::TLayeredFormMaker() : layered(std::make_unique<LayeredWindowMaker>()) {
    // Without the system function the maker is dropped; every method below then does nothing, or
    // returns the default colour.
    if (layered->IsEnabled())
        layered->SetUseColorKey(true);
    else
        layered.reset();
}

void TLayeredFormMaker::Apply(TForm* form, TImage*) {
    // Without layered windows the form stays a plain rectangle showing its skin.
    if (!layered) return;
    // The form's own colour becomes the key, so its unpainted areas turn see-through together with
    // the key-coloured skin pixels.
    form->Color = GetTransparentColor();
    HWND window = FormWindow(form);
    // Invalidating with erase before layering makes the form repaint in the new colour.
    InvalidateRect(window, nullptr, TRUE);
    layered->Apply(window);
}

void TLayeredFormMaker::Detach(TForm* form) {
    if (layered) layered->Remove(form->Handle());
}

void TLayeredFormMaker::SetTransparentColor(TColor colour) {
    if (layered) layered->SetColorKey(colour);
}

TColor TLayeredFormMaker::GetTransparentColor() const { return layered ? layered->GetColorKey() : ColorValue().Rgb(); }

void TLayeredFormMaker::SetAlphaEnabled(bool enabled) {
    if (!layered) return;
    layered->SetUseAlpha(enabled);
    // The change applies at once only while attached; otherwise the flag waits for the next Apply.
    if (IsAttached()) Apply(m_form, m_image);
}

void TLayeredFormMaker::SetAlpha(std::uint8_t alpha) {
    if (layered) layered->SetAlpha(alpha);
}

PerPixelLayeredWindowBase::PerPixelLayeredWindowBase()
    : m_updateLayeredWindow(ProcAddress<UpdateLayeredWindowFunction>("user32.dll", "UpdateLayeredWindow")) {}

BOOL PerPixelLayeredWindowBase::Apply(HWND window, TBitmap& bitmap) {
    HBITMAP h = GetBitmapHandle(bitmap);
    BITMAP info = {};
    // Per-pixel alpha needs a readable 32-bit bitmap; any other bitmap can only be shown with
    // constant opacity.
    const bool has32Bits = h != nullptr && GetObjectA(h, sizeof(info), &info) != 0 && info.bmBitsPixel == 32;
    const bool perPixel = has32Bits && m_usePerPixelAlpha;
    // With neither constant nor per-pixel opacity possible, the window is unlayered and the call
    // reports failure.
    if (!m_useConstantAlpha && !perPixel) {
        RemoveLayering(window, m_clickThrough);
        return FALSE;
    }
    // Fully opaque by default; the constant alpha is lowered only when constant opacity is
    // switched on.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (m_useConstantAlpha) blend.SourceConstantAlpha = m_alpha;
    UpdateLayeredStyle(window, true, m_clickThrough);
    // A bitmap that is not 32-bit, or is already premultiplied, goes out as it is, with no copy
    // and no lock.
    if (!has32Bits || m_sourcePremultiplied) return Push(window, h, blend);
    // The lock covers both the cache check and the push, so one thread cannot replace the copy
    // while the other is still pushing it.
    const SectionLock pushing(m_pushing);
    HBITMAP premultiplied = Premultiplied(h, bitmap.ChangeStamp());
    return premultiplied ? Push(window, premultiplied, blend) : FALSE;
}

HBITMAP PerPixelLayeredWindowBase::Premultiplied(HBITMAP bitmap, std::uint32_t stamp) {
    // The copy is rebuilt when none exists or the stamp differs: a stamp of 7 after a copy made at
    // 7 reuses that copy, while 8 rebuilds it. A failed copy leaves the cache null, so the next
    // call tries again.
    if (!m_premultiplied || stamp != m_premultipliedStamp) {
        m_premultiplied = PremultipliedCopy(bitmap);
        m_premultipliedStamp = stamp;
    }
    return static_cast<HBITMAP>(m_premultiplied.get());
}

BOOL PerPixelLayeredWindowBase::Push(HWND window, HBITMAP bitmap, const BLENDFUNCTION& blend) {
    // Reports failure when UpdateLayeredWindow was not found.
    if (!IsEnabled()) return FALSE;
    BITMAP info = {};
    GetObjectA(bitmap, sizeof(info), &info);
    WindowDC windowDC(window);
    UniqueMemoryDC memoryDC(CreateCompatibleDC(windowDC.get()));
    RECT rect;
    // The window keeps its screen position, and its size becomes the bitmap's.
    GetWindowRect(window, &rect);
    POINT destination = {rect.left, rect.top};
    SIZE size = {info.bmWidth, info.bmHeight};
    POINT source = {0, 0};
    BLENDFUNCTION function = blend;
    // The bitmap has to be selected into the source DC while UpdateLayeredWindow reads it.
    SelectedObject selected(memoryDC.get(), bitmap);
    // The colour key argument of 0 is unused, because only ULW_ALPHA is passed.
    return m_updateLayeredWindow(window, windowDC.get(), &destination, &size, memoryDC.get(), &source, 0, &function,
                                 ULW_ALPHA);
}

}  // namespace kiln
