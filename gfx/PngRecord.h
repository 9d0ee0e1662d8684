#pragma once
// The interface of imgrw.dll, the PNG reader the program loads from its folder: a 24-byte record
// (on 32-bit Windows) of 32-bit fields and row pointers, filled by ReadPngEx, freed by FreePngData.
#include <cstddef>
#include <cstdint>

struct PngRecord {
    std::uint32_t Width;
    std::uint32_t Height;
    std::uint32_t BitDepth;       // the library's own; always 8
    std::uint32_t ColorType;      // 6: rows of red, green, blue, alpha; otherwise red, green, blue
    std::uint32_t BytesPerPixel;  // the library's own; 3 or 4
    std::uint8_t** Rows;          // Height row pointers
};
static_assert(sizeof(void*) != 4 || sizeof(PngRecord) == 24, "the record is 24 bytes on 32-bit Windows");
static_assert(sizeof(void*) != 4 || offsetof(PngRecord, Rows) == 20, "row pointers at offset 20");

constexpr std::uint32_t kPngColorTypeRgb = 2;
constexpr std::uint32_t kPngColorTypeRgba = 6;

extern "C" {
// Reads up to `count` bytes into `buffer`; returns the number read, 0 at the end.
typedef int (*PngReadFunction)(void* context, void* buffer, int count);
// Writes `count` bytes; returns the number written.
typedef int (*PngWriteFunction)(void* context, const void* buffer, int count);

typedef int (*ReadPngExFunction)(PngRecord* record, PngReadFunction read, void* context);
typedef int (*WritePngExFunction)(const PngRecord* record, PngWriteFunction write, void* context);
typedef void (*FreePngDataFunction)(PngRecord* record);
typedef int (*AllocatePngDataFunction)(PngRecord* record, std::uint32_t width, std::uint32_t height,
                                       std::uint32_t colorType);
}
