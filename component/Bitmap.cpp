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

std::atomic<uint32_t> g_lastChangeStamp{0};

uint32_t NextChangeStamp() { return ++g_lastChangeStamp; }

int BitsPerPixel(TPixelFormat format) { return format == TPixelFormat::pf32bit ? 32 : 24; }

// Rows are padded to four bytes. A width whose row would not fit an int is refused.
int StrideOf(int width, TPixelFormat format) {
    const uint64_t stride = (uint64_t(width) * uint64_t(BitsPerPixel(format)) + 31) / 32 * 4;
    if (stride > uint64_t(INT_MAX)) throw EComponentError("Cannot create a bitmap");
    return int(stride);
}

BITMAPINFO TopDownInfo(int width, int height, TPixelFormat format) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(BitsPerPixel(format));
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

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
    if (!dc_) return;
    SelectObject(dc_.get(), previous_);
    dc_.reset();
    ForgetHandle();
}

HDC TBitmap::BitmapCanvas::CreateHandle() {
    owner_.MakeDib();
    dc_.reset(CreateCompatibleDC(nullptr));
    previous_ = owner_.dib_ ? SelectObject(dc_.get(), owner_.dib_.get()) : GetCurrentObject(dc_.get(), OBJ_BITMAP);
    return dc_.get();
}

TBitmap::TBitmap() : canvas_(*this), changeStamp_(NextChangeStamp()) {
    canvas_.OnChange = [this] { Changed(); };
}

int TBitmap::Stride() const { return StrideOf(width_, format_); }

// New pixels are allocated before anything changes, so a bitmap whose allocation fails keeps
// its size and its pixels.
void TBitmap::Replace(int width, int height, TPixelFormat format, bool keepPixels) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    UniquePages memory;
    if (width > 0 && height > 0) {
        const uint64_t bytes = uint64_t(StrideOf(width, format)) * uint64_t(height);
        if (bytes > SIZE_MAX) throw EComponentError("Cannot create a bitmap");
        memory.reset(VirtualAlloc(nullptr, size_t(bytes), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        if (!memory) throw EComponentError("Cannot create a bitmap");
    }
    const kiln::PixelSurface old = Pixels();
    canvas_.Release();
    const UniquePages oldMemory = std::exchange(memory_, std::move(memory));
    const UniqueGdiObject oldDib = std::move(dib_);
    width_ = width;
    height_ = height;
    format_ = format;
    bits_ = static_cast<uint8_t*>(memory_.get());
    if (keepPixels && old.Bits != nullptr && bits_ != nullptr) CopyPixels(old, Pixels());
}

void TBitmap::MakeDib() {
    if (dib_ || Empty()) return;
    BITMAPINFO info = TopDownInfo(width_, height_, format_);
    void* bits = nullptr;
    dib_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib_) throw EComponentError("Cannot create a bitmap");
    std::memcpy(bits, memory_.get(), static_cast<size_t>(Stride()) * height_);
    memory_.reset();
    bits_ = static_cast<uint8_t*>(bits);
}

void TBitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    Replace(width, height, format_, true);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    Replace(width_, height_, format, true);
    Changed();
}

HBITMAP TBitmap::Handle() {
    canvas_.Release();
    MakeDib();
    return static_cast<HBITMAP>(dib_.get());
}

uint8_t* TBitmap::ScanLine(int y) const { return Pixels().Row(y); }

kiln::PixelSurface TBitmap::Pixels() const {
    if (dib_) GdiFlush();
    return kiln::PixelSurface{bits_, Stride(), width_, height_, format_ == TPixelFormat::pf32bit ? 4 : 3};
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this) return;
    TransparentMode = source.TransparentMode;
    fixedTransparentColor_ = source.fixedTransparentColor_;
    Replace(source.width_, source.height_, source.format_, false);
    if (!Empty()) std::memcpy(bits_, source.Pixels().Bits, static_cast<size_t>(Stride()) * height_);
    Changed();
}

void TBitmap::LoadFromFile(const std::string& path) {
    UniqueGdiObject loaded(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    DIBSECTION section = {};
    if (!loaded || GetObjectA(loaded.get(), sizeof(section), &section) == 0)
        throw EComponentError("Cannot load the bitmap " + path);
    const TPixelFormat format = section.dsBm.bmBitsPixel == 32 ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
    Replace(section.dsBm.bmWidth, std::abs(section.dsBm.bmHeight), format, false);
    BITMAPINFO info = TopDownInfo(width_, height_, format_);
    UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), static_cast<HBITMAP>(loaded.get()), 0, static_cast<UINT>(height_), bits_, &info, DIB_RGB_COLORS);
    Changed();
}

TColor TBitmap::TransparentColor() {
    if (TransparentMode == TTransparentMode::tmFixed) return fixedTransparentColor_;
    if (Empty()) return clBlack;
    const uint8_t* p = ScanLine(height_ - 1);
    return RGB(p[2], p[1], p[0]);
}

void TBitmap::SetTransparentColor(TColor color) {
    fixedTransparentColor_ = color;
    TransparentMode = TTransparentMode::tmFixed;
}

void TBitmap::Changed() {
    changeStamp_ = NextChangeStamp();
    if (OnChange) OnChange(this);
}
