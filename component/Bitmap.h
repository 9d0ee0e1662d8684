#pragma once
// A 24- or 32-bit bitmap with a canvas, scan lines and change notification. Pixels are stored top
// row first, in memory of the bitmap's own until the system needs a handle (to draw, or to select
// it elsewhere): from then on in a DIB section, because most skin pieces are only ever blended
// and a DIB section costs a system call. The canvas keeps the bitmap selected into its own
// memory DC only until someone else needs the handle, because a bitmap can be selected into one
// DC at a time.
#include "component/Canvas.h"
#include "component/Handles.h"
#include "component/PixelSurface.h"

#include <cstdint>
#include <functional>
#include <string>

enum class TPixelFormat { pf24bit, pf32bit };
enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    void SetWidth(int width) { SetSize(width, m_height); }
    void SetHeight(int height) { SetSize(m_width, height); }
    // Keeps the pixels that lie inside both sizes; new pixels are black.
    void SetSize(int width, int height);

    TPixelFormat PixelFormat() const { return m_format; }
    // Converts the pixels; a new alpha byte is 0, as the system's own conversion gives.
    void SetPixelFormat(TPixelFormat format);

    // The DIB section for system calls that select it elsewhere; null while empty.
    HBITMAP Handle();
    TCanvas& Canvas() { return m_canvas; }
    uint8_t* ScanLine(int y) const;
    // The pixels, once the system has finished drawing into them. They move when the bitmap
    // first gets its handle (Handle, or drawing on the canvas) and when its size or format changes.
    kiln::PixelSurface Pixels() const;

    // Copies size, pixel format, pixels and transparency settings.
    void Assign(const TBitmap& source);
    // Reads a Windows bitmap file; 32-bit files stay 32-bit, all others become 24-bit.
    // Throws EComponentError when the file cannot be read.
    void LoadFromFile(const std::string& path);

    // tmAuto: the colour of the bottom-left pixel; tmFixed: the colour last set.
    TTransparentMode TransparentMode = TTransparentMode::tmAuto;
    TColor TransparentColor();
    void SetTransparentColor(TColor color);

    std::function<void(TBitmap* sender)> OnChange;
    // Whoever writes scan lines calls it when done: copies made from the pixels go by ChangeStamp.
    void Changed();
    // Another value after every change the bitmap is told of, and never the same for two bitmaps:
    // a copy of the pixels made under one stamp is current as long as the stamp stays.
    uint32_t ChangeStamp() const { return m_changeStamp; }

private:
    class BitmapCanvas : public TCanvas {
    public:
        explicit BitmapCanvas(TBitmap& owner) : m_owner(owner) {}
        void Release();

    protected:
        HDC CreateHandle() override;

    private:
        TBitmap& m_owner;
        UniqueMemoryDC m_dc;
        HGDIOBJ m_previous = nullptr;
    };

    int Stride() const;
    // New pixels in memory of their own; with keepPixels the common part of the old ones is
    // copied over.
    void Replace(int width, int height, TPixelFormat format, bool keepPixels);
    // Moves the pixels into a DIB section, once.
    void MakeDib();

    BitmapCanvas m_canvas;
    UniquePages m_memory;
    UniqueGdiObject m_dib;
    uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    TPixelFormat m_format = TPixelFormat::pf24bit;
    TColor m_fixedTransparentColor = clBlack;
    uint32_t m_changeStamp;
};
