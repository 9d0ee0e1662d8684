#pragma once
// PNG files into 32-bit bitmaps with straight alpha, decoded by imgrw.dll from the program's folder.
#include "component/Bitmap.h"
#include "component/Errors.h"
#include "component/FileStream.h"
#include "component/Handles.h"
#include "gfx/PngRecord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PngManager {
public:
    // Loads imgrw.dll on the first call; a library that does not load stops the program.
    static PngManager& Instance();

    // False, with the bitmap unchanged, when the library cannot decode the stream.
    bool Read(TFileStream& stream, TBitmap& bitmap);

private:
    PngManager();

    UniqueModule m_hinst;
    ReadPngExFunction m_readPngEx;
    WritePngExFunction m_writePngEx;
    FreePngDataFunction m_freePngData;
    AllocatePngDataFunction m_allocatePngData;
};

// While one exists, the PNG loads below on the thread that made it decode each file once and copy
// later loads of the same path from that: the start-up skins many controls from the same few files.
// One at a time; it ends with its scope.
class PngLoadCache {
public:
    PngLoadCache();
    ~PngLoadCache();
    PngLoadCache(const PngLoadCache&) = delete;
    PngLoadCache& operator=(const PngLoadCache&) = delete;

    // The cache of the calling thread, or null.
    static PngLoadCache* Current();
    // True, with the bitmap (32-bit) holding the image, when `path` was kept before.
    bool CopyTo(const std::string& path, TBitmap& bitmap) const;
    void Keep(const std::string& path, const TBitmap& bitmap);

private:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // rows of 32-bit pixels, straight alpha
    };

    DWORD m_thread;
    std::map<std::string, Image> m_images;
};

// The bitmap becomes 32-bit and, when the file decodes, holds the image. Throws EFOpenError
// when the file cannot be opened.
void LoadPng(const std::string& path, TBitmap& bitmap);

// A skin image the program cannot do without is wrong: start-up shows the error, naming the file.
class ESkinImageError : public EComponentError {
public:
    using EComponentError::EComponentError;
};

// As LoadPng, but a file that does not decode throws ESkinImageError too.
void LoadSkinPng(const std::string& path, TBitmap& bitmap);
// Throws ESkinImageError unless the image has at least (or, when `exact`, exactly) that size.
void RequireImageSize(const std::string& path, const TBitmap& image, int width, int height, bool exact);
void RequireImageSize(const std::string& path, int imageWidth, int imageHeight, int width, int height, bool exact);

struct ImageSize {
    int width;
    int height;
};
// The size a skin image's file gives in its first bytes, without decoding it. Throws EFOpenError
// when the file cannot be opened and ESkinImageError when it does not begin as a PNG file does.
ImageSize ReadSkinPngSize(const std::string& path);
