#pragma once
// PNG files into 32-bit bitmaps with straight alpha, decoded by imgrw.dll from the program's folder.
#include "component/Bitmap.h"
#include "component/FileStream.h"
#include "component/Handles.h"
#include "gfx/PngRecord.h"

#include <string>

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

// The bitmap becomes 32-bit and, when the file decodes, holds the image. Throws EFOpenError
// when the file cannot be opened.
void LoadPng(const std::string& path, TBitmap& bitmap);
