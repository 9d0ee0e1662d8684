/*
 * Loads PNG files through imgrw.dll into 32-bit bitmaps. ReadPngFile, used by LoadPng and
 * LoadSkinPng, first asks the calling thread's PngLoadCache for a copy. Otherwise it opens the
 * file, lets PngManager decode it, and keeps the result. PngManager loads the library once and
 * checks each record before converting it.
 */
#include "gfx/PngReader.h"

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "gfx/PngPixels.h"
#include "kiln/KilnAssert.h"

#include <atomic>
#include <cstring>

namespace {

int ReadFromStream(void* context, void* buffer, int count) { return static_cast<TFileStream*>(context)->Read(buffer, count); }

bool PlausibleSize(std::uint32_t width, std::uint32_t height) {
    constexpr std::uint32_t kMaxSide = 16384;
    // Each side is also limited to 16384, so the int casts of the width and height keep their
    // values.
    return width != 0 && height != 0 && width <= kMaxSide && height <= kMaxSide;
}

// The library is our own, but a record it fills is still checked before its rows are walked.
bool Plausible(const PngRecord& record) { return record.Rows != nullptr && PlausibleSize(record.Width, record.Height); }

// Holds the one live cache, set by its constructor and cleared by its destructor. It is atomic
// because any thread may read it.
std::atomic<PngLoadCache*> g_loadCache{nullptr};

constexpr int kBytesPerPixel = 4;

// Decodes the file, or copies what the calling thread's cache decoded before.
bool ReadPngFile(const std::string& path, TBitmap& bitmap) {
    // The bitmap is made 32-bit first, so a file that fails to decode still leaves it 32-bit.
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    PngLoadCache* cache = PngLoadCache::Current();
    if (cache != nullptr && cache->CopyTo(path, bitmap)) return true;
    TFileStream stream(path);
    if (!PngManager::Instance().Read(stream, bitmap)) return false;
    // Only decoded images are kept; the next load of the same path copies them.
    if (cache != nullptr) cache->Keep(path, bitmap);
    return true;
}

}  // namespace

PngLoadCache::PngLoadCache() : m_thread(GetCurrentThreadId()) {
    PngLoadCache* expected = nullptr;
    // A cache installs itself only when no other cache is live; a second one at the same time
    // fails the assertion.
    const bool first = g_loadCache.compare_exchange_strong(expected, this);
    KILN_ASSERT(first);
}

PngLoadCache::~PngLoadCache() { g_loadCache = nullptr; }

PngLoadCache* PngLoadCache::Current() {
    PngLoadCache* cache = g_loadCache;
    // Another thread's cache counts as none, so only the thread that made it touches its map.
    return cache != nullptr && cache->m_thread == GetCurrentThreadId() ? cache : nullptr;
}

bool PngLoadCache::CopyTo(const std::string& path, TBitmap& bitmap) const {
    const auto found = m_images.find(path);
    if (found == m_images.end()) return false;
    const Image& image = found->second;
    // Rows are stored back to back, width times 4 bytes each: an image 3 pixels wide keeps rows of
    // 12 bytes.
    const size_t rowBytes = static_cast<size_t>(image.width) * kBytesPerPixel;
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(image.width, image.height);
    const kiln::PixelSurface pixels = bitmap.Pixels();
    for (int y = 0; y < image.height; ++y) std::memcpy(pixels.Row(y), &image.pixels[y * rowBytes], rowBytes);
    bitmap.Changed();
    return true;
}

void PngLoadCache::Keep(const std::string& path, const TBitmap& bitmap) {
    const kiln::PixelSurface pixels = bitmap.Pixels();
    KILN_ASSERT(pixels.BytesPerPixel == kBytesPerPixel);
    const size_t rowBytes = static_cast<size_t>(pixels.Width) * kBytesPerPixel;
    Image image{pixels.Width, pixels.Height, std::vector<std::uint8_t>(rowBytes * pixels.Height)};
    for (int y = 0; y < pixels.Height; ++y) std::memcpy(&image.pixels[y * rowBytes], pixels.Row(y), rowBytes);
    m_images[path] = std::move(image);
}

PngManager& PngManager::Instance() {
    static PngManager* manager = new PngManager();  // lives as long as the process
    return *manager;
}

PngManager::PngManager() : m_hinst(LoadLibraryA((GetExeFolder() + "imgrw.dll").c_str())) {
    KILN_ASSERT(m_hinst);
    m_readPngEx = ProcAddress<ReadPngExFunction>(m_hinst.get(), "ReadPngEx");
    m_writePngEx = ProcAddress<WritePngExFunction>(m_hinst.get(), "WritePngEx");
    m_freePngData = ProcAddress<FreePngDataFunction>(m_hinst.get(), "FreePngData");
    m_allocatePngData = ProcAddress<AllocatePngDataFunction>(m_hinst.get(), "AllocatePngData");
}

bool PngManager::Read(TFileStream& stream, TBitmap& bitmap) {
    PngRecord record = {};
    if (m_readPngEx(&record, ReadFromStream, &stream) == 0) return false;
    const bool usable = Plausible(record);
    if (usable) {
        // The sides passed Plausible, so the casts to int keep them. The size is set before the
        // rows are converted into the bitmap's pixels.
        bitmap.SetSize(static_cast<int>(record.Width), static_cast<int>(record.Height));
        ConvertPngRows(record, bitmap.Pixels());
    }
    // The record is freed whether or not it was usable, and Changed is signalled only after a
    // conversion.
    m_freePngData(&record);
    if (usable) bitmap.Changed();
    return usable;
}

// A decode failure is dropped here, leaving the bitmap 32-bit with its earlier size and pixels.
void LoadPng(const std::string& path, TBitmap& bitmap) { ReadPngFile(path, bitmap); }

void LoadSkinPng(const std::string& path, TBitmap& bitmap) {
    if (!ReadPngFile(path, bitmap)) throw ESkinImageError("The image \"" + path + "\" cannot be read");
}

void RequireImageSize(const std::string& path, const TBitmap& image, int width, int height, bool exact) {
    RequireImageSize(path, image.Width(), image.Height(), width, height, exact);
}

void RequireImageSize(const std::string& path, int imageWidth, int imageHeight, int width, int height, bool exact) {
    // For 100 x 20 against 120 x 20 without `exact`, the width fails and the message reads "is 100
    // x 20 pixels; it must be at least 120 x 20".
    const bool fits = exact ? imageWidth == width && imageHeight == height : imageWidth >= width && imageHeight >= height;
    if (fits) return;
    throw ESkinImageError("The image \"" + path + "\" is " + std::to_string(imageWidth) + " x " + std::to_string(imageHeight) +
                          " pixels; it must be " + (exact ? "" : "at least ") + std::to_string(width) + " x " + std::to_string(height));
}

ImageSize ReadSkinPngSize(const std::string& path) {
    TFileStream stream(path);
    std::uint8_t bytes[kPngSizeBytes];
    int got = 0;
    // Reads until 24 bytes arrive or a read returns 0, so a stream that hands out fewer bytes per
    // call still fills the buffer.
    for (int read = 1; got < int(sizeof bytes) && read > 0; got += read) read = stream.Read(bytes + got, int(sizeof bytes) - got);
    std::uint32_t width = 0, height = 0;
    // A short file fails through its count, and a side over 16384 is refused just as a decoded one
    // would be.
    if (!PngHeaderSize(bytes, std::size_t(got), width, height) || !PlausibleSize(width, height))
        throw ESkinImageError("The image \"" + path + "\" cannot be read");
    return {int(width), int(height)};
}
