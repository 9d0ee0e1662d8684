// imgrw.dll: the PNG reader the tray program loads at run time. No exception leaves an export.
#include "sim/imgrw/PngCodec.h"

#include <new>

extern "C" {

int ReadPngEx(PngRecord* record, PngReadFunction read, void* context) {
    try {
        return record != nullptr && read != nullptr && imgrw::ReadPng(record, read, context) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int WritePngEx(const PngRecord* record, PngWriteFunction write, void* context) {
    try {
        return record != nullptr && write != nullptr && imgrw::WritePng(record, write, context) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void FreePngData(PngRecord* record) {
    if (record != nullptr) imgrw::FreePng(record);
}

int AllocatePngData(PngRecord* record, std::uint32_t width, std::uint32_t height, std::uint32_t colorType) {
    return record != nullptr && imgrw::AllocatePng(record, width, height, colorType) ? 1 : 0;
}

}  // extern "C"
