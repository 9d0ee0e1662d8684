/*
 * Implements TBitmap, whose pixels live first in plain committed pages and move into a GDI DIB
 * section only when a handle or a canvas DC is needed. Replace allocates new storage, then swaps
 * it in and copies the overlapping pixels; MakeDib copies the pages into a new DIB section and
 * frees them. Each change goes through Changed, which takes a new stamp from a process-wide
 * counter and calls OnChange. Rows are top-down with a four-byte-aligned stride, at 24 or 32 bits
 * per pixel.
 */
#include "component/Bitmap.h"

#include "component/Errors.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Shared by every bitmap and atomic, so stamps stay distinct across threads.
std::atomic<uint32_t> g_lastChangeStamp{0};

uint32_t NextChangeStamp() { return ++g_lastChangeStamp; }

int BitsPerPixel(TPixelFormat format) { return format == TPixelFormat::pf32bit ? 32 : 24; }

// Rows are padded to four bytes. A width whose row would not fit an int is refused.
int StrideOf(int width, TPixelFormat format) {
    // Example: width 10 at 24 bits is 240 bits, rounded up to 256, which gives 32 bytes per row.
    const uint64_t stride = (uint64_t(width) * uint64_t(BitsPerPixel(format)) + 31) / 32 * 4;
    if (stride > uint64_t(INT_MAX)) throw EComponentError("Cannot create a bitmap");
    return int(stride);
}

BITMAPINFO TopDownInfo(int width, int height, TPixelFormat format) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, with row 0 at the top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(BitsPerPixel(format));
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Only the overlap of the two sizes is copied. Between 24 and 32 bits only the first three bytes
// of each pixel move, so a widened pixel's fourth byte keeps the zero of freshly committed pages.
void CopyPixels(const kiln::PixelSurface& from, const kiln::PixelSurface& to) {
    const int rows = std::min(from.Height, to.Height);
    const int columns = std::min(from.Width, to.Width);
    for (int y = 0; y < rows; ++y) {
        if (from.BytesPerPixel == to.BytesPerPixel) {
            std::memcpy(to.Row(y), from.Row(y), static_cast<size_t>(columns) * to.BytesPerPixel);
            continue;
        }
        for (int x = 0; x < columns; ++x) std::memcpy(to.Pixel(x, y), from.Pixel(x, y), 3);
    }
}

}  // namespace

void TBitmap::BitmapCanvas::Release() {
    if (!m_dc) return;
    // The DC's original bitmap goes back in before the DC is deleted, so the DIB is not left
    // selected in it.
    SelectObject(m_dc.get(), m_previous);
    m_dc.reset();
    ForgetHandle();
}

HDC TBitmap::BitmapCanvas::CreateHandle() {
    // An empty bitmap gets no DIB, so the DC keeps its own default bitmap.
    m_owner.MakeDib();
    m_dc.reset(CreateCompatibleDC(nullptr));
    m_previous = m_owner.m_dib ? SelectObject(m_dc.get(), m_owner.m_dib.get()) : GetCurrentObject(m_dc.get(), OBJ_BITMAP);
    return m_dc.get();
}

TBitmap::TBitmap() : m_canvas(*this), m_changeStamp(NextChangeStamp()) {
    m_canvas.OnChange = [this] { Changed(); };
}

int TBitmap::Stride() const { return StrideOf(m_width, m_format); }

// New pixels are allocated before anything changes, so a bitmap whose allocation fails keeps
// its size and its pixels.
void TBitmap::Replace(int width, int height, TPixelFormat format, bool keepPixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    UniquePages memory;
    if (width > 0 && height > 0) {
        // Example: 10 by 5 at 24 bits is 32 × 5 = 160 bytes.
        const uint64_t bytes = uint64_t(StrideOf(width, format)) * uint64_t(height);
        if (bytes > SIZE_MAX) throw EComponentError("Cannot create a bitmap");
        memory.reset(VirtualAlloc(nullptr, size_t(bytes), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!memory) throw EComponentError("Cannot create a bitmap");
    }
    // The old surface is taken before the swap, and the old pages and DIB are held until the
    // function returns, so CopyPixels can still read them.
    const kiln::PixelSurface old = Pixels();
    m_canvas.Release();
    const UniquePages oldMemory = std::exchange(m_memory, std::move(memory));
    const UniqueGdiObject oldDib = std::move(m_dib);
    m_width = width;
    m_height = height;
    m_format = format;
    m_bits = static_cast<uint8_t*>(m_memory.get());
    if (keepPixels && old.Bits != nullptr && m_bits != nullptr) CopyPixels(old, Pixels());
}

void TBitmap::MakeDib() {
    if (m_dib || Empty()) return;
    BITMAPINFO info = TopDownInfo(m_width, m_height, m_format);
    void* bits = nullptr;
    m_dib.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!m_dib) throw EComponentError("Cannot create a bitmap");
    // The pages are freed once copied; from here on m_bits points into the DIB section.
    std::memcpy(bits, m_memory.get(), static_cast<size_t>(Stride()) * m_height);
    m_memory.reset();
    m_bits = static_cast<uint8_t*>(bits);
}

void TBitmap::SetSize(int width, int height) {
    if (width == m_width && height == m_height) return;
    Replace(width, height, m_format, true);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == m_format) return;
    Replace(m_width, m_height, format, true);
    Changed();
}

HBITMAP TBitmap::Handle() {
    // The canvas DC is released first, so the handle given out is not selected in it.
    m_canvas.Release();
    MakeDib();
    return static_cast<HBITMAP>(m_dib.get());
}

uint8_t* TBitmap::ScanLine(int y) const { return Pixels().Row(y); }

kiln::PixelSurface TBitmap::Pixels() const {
    // GdiFlush lets pending GDI drawing reach the bits before they are read directly.
    if (m_dib) GdiFlush();
    return kiln::PixelSurface{m_bits, Stride(), m_width, m_height, m_format == TPixelFormat::pf32bit ? 4 : 3};
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    TransparentMode = source.TransparentMode;
    m_fixedTransparentColor = source.m_fixedTransparentColor;
    Replace(source.m_width, source.m_height, source.m_format, false);
    // Replace keeps no pixels; the whole source, stride times height bytes, is copied here in one
    // step.
    if (!Empty()) std::memcpy(m_bits, source.Pixels().Bits, static_cast<size_t>(Stride()) * m_height);
    Changed();
}

void TBitmap::LoadFromFile(const std::string& path) {
    UniqueGdiObject loaded(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    DIBSECTION section = {};
    if (!loaded || GetObjectA(loaded.get(), sizeof(section), &section) == 0)
        throw EComponentError("Cannot load the bitmap " + path);
    // Any depth other than 32 becomes 24 bits, since GetDIBits converts to the format it is asked
    // for.
    const TPixelFormat format = section.dsBm.bmBitsPixel == 32 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
    // A top-down file has a negative height, hence the absolute value.
    Replace(section.dsBm.bmWidth, std::abs(section.dsBm.bmHeight), format, false);
    BITMAPINFO info = TopDownInfo(m_width, m_height, m_format);
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), static_cast<HBITMAP>(loaded.get()), 0, static_cast<UINT>(m_height), m_bits, &info, DIB_RGB_COLORS);
    Changed();
}

TColor TBitmap::TransparentColor() {
    if (TransparentMode == TTransparentMode::tmFixed) return m_fixedTransparentColor;
    if (Empty()) return clBlack;
    // Automatic mode takes the bottom-left pixel, which is stored blue, green, red, so the bytes
    // are reversed into RGB.
    const uint8_t* p = ScanLine(m_height - 1);
    return RGB(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor color) {
    m_fixedTransparentColor = color;
    TransparentMode = TTransparentMode::tmFixed;
}

void TBitmap::Changed() {
    // Each change gets a fresh stamp, so a holder of an older stamp can tell that the bitmap has
    // changed.
    m_changeStamp = NextChangeStamp();
    if (OnChange) OnChange(this);
}
