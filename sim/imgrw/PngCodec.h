#pragma once
// The PNG codec behind imgrw.dll: every PNG kind becomes 8-bit RGB or RGBA rows. Hostile input
// fails cleanly: oversized images are rejected before any pixel memory is taken.
#include "gfx/PngRecord.h"

#include <cstddef>
#include <cstdint>

namespace imgrw {

constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
constexpr std::size_t kMaxInputBytes = 256u * 1024 * 1024;

// Fill `record` from PNG bytes; on failure the record is zeroed and nothing stays allocated.
bool DecodePng(const std::uint8_t* data, std::size_t size, PngRecord* record);
bool ReadPng(PngRecord* record, PngReadFunction read, void* context);

// Rows of width x height pixels, zeroed, for a caller that fills them and writes them.
bool AllocatePng(PngRecord* record, std::uint32_t width, std::uint32_t height, std::uint32_t colorType);
bool WritePng(const PngRecord* record, PngWriteFunction write, void* context);

void FreePng(PngRecord* record);

}  // namespace imgrw
