#include "gfx/PngReader.h"

#include "component/DynamicLink.h"
#include "component/ExeFolder.h"
#include "gfx/PngPixels.h"
#include "kiln/KilnAssert.h"

namespace {

int ReadFromStream(void* context, void* buffer, int count) { return static_cast<TFileStream*>(context)->Read(buffer, count); }

// The library is our own, but a record it fills is still checked before its rows are walked.
bool Plausible(const PngRecord& record) {
    constexpr std::uint32_t kMaxSide = 16384;
    return record.Rows != nullptr && record.Width != 0 && record.Height != 0 && record.Width <= kMaxSide &&
           record.Height <= kMaxSide;
}

}  // namespace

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
        bitmap.SetSize(static_cast<int>(record.Width), static_cast<int>(record.Height));
        ConvertPngRows(record, bitmap.Pixels());
    }
    m_freePngData(&record);
    if (usable) bitmap.Changed();
    return usable;
}

void LoadPng(const std::string& path, TBitmap& bitmap) {
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    TFileStream stream(path);
    PngManager::Instance().Read(stream, bitmap);
}

void LoadSkinPng(const std::string& path, TBitmap& bitmap) {
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    TFileStream stream(path);
    if (!PngManager::Instance().Read(stream, bitmap)) throw ESkinImageError("The image \"" + path + "\" cannot be read");
}

void RequireImageSize(const std::string& path, const TBitmap& image, int width, int height, bool exact) {
    const bool fits = exact ? image.Width() == width && image.Height() == height : image.Width() >= width && image.Height() >= height;
    if (fits) return;
    throw ESkinImageError("The image \"" + path + "\" is " + std::to_string(image.Width()) + " x " + std::to_string(image.Height()) +
                          " pixels; it must be " + (exact ? "" : "at least ") + std::to_string(width) + " x " + std::to_string(height));
}
