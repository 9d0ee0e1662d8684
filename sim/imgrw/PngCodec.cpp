#include "sim/imgrw/PngCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace imgrw {
namespace {

// The decoder's largest honest block is the raw 16-bit RGBA data of the largest image accepted;
// anything beyond that (a compressed stream that inflates without end) is refused.
constexpr std::size_t kMaxBlock = kMaxPixels * 8 + kMaxSide * 8;

void* CappedMalloc(std::size_t size) { return size <= kMaxBlock ? std::malloc(size) : nullptr; }
void* CappedRealloc(void* p, std::size_t size) { return size <= kMaxBlock ? std::realloc(p, size) : nullptr; }

}  // namespace
}  // namespace imgrw

#define STBI_MALLOC(size) ::imgrw::CappedMalloc(size)
#define STBI_REALLOC(p, size) ::imgrw::CappedRealloc(p, size)
#define STBI_FREE(p) std::free(p)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace imgrw {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<std::uint8_t, FreeDeleter>;

bool AcceptableSize(int width, int height) {
    return width > 0 && height > 0 && static_cast<std::uint32_t>(width) <= kMaxSide &&
           static_cast<std::uint32_t>(height) <= kMaxSide &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPixels;
}

// Takes ownership of `pixels` (rows packed one after the other) and points the record's rows at it.
bool Fill(PngRecord* record, Buffer pixels, std::uint32_t width, std::uint32_t height, std::uint32_t bytesPerPixel) {
    auto** rows = static_cast<std::uint8_t**>(std::malloc(sizeof(std::uint8_t*) * height));
    if (rows == nullptr) return false;
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    std::uint8_t* base = pixels.release();
    for (std::uint32_t y = 0; y < height; ++y) rows[y] = base + y * stride;
    *record =
        PngRecord{width, height, 8, bytesPerPixel == 4 ? kPngColorTypeRgba : kPngColorTypeRgb, bytesPerPixel, rows};
    return true;
}

bool HasTransparency(const std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if (rgba[i * 4 + 3] != 255) return true;
    }
    return false;
}

// Drops the alpha byte in place: every write lands at or before the byte it was read from.
void PackRgb(std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) std::memmove(rgba + i * 3, rgba + i * 4, 3);
}

struct WriteTarget {
    PngWriteFunction write;
    void* context;
    bool ok;
};

void WriteThrough(void* context, void* data, int size) {
    auto* target = static_cast<WriteTarget*>(context);
    if (target->ok) target->ok = target->write(target->context, data, size) == size;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// What the chunk walk finds before the decoder sees the bytes.
struct ChunkScan {
    bool lengthsFit = true;                // no chunk claims more bytes than the input holds
    std::vector<std::size_t> emptyData;    // offsets of data chunks without data
};

// The decoder reserves a chunk's claimed length before reading it, so a small file claiming a
// huge chunk is refused here. Empty data chunks change nothing in the image, but the decoder
// would copy their zero bytes into a buffer it has not allocated yet (a null pointer).
ChunkScan ScanChunks(const std::uint8_t* data, std::size_t size) {
    ChunkScan scan;
    std::size_t pos = 8;       // after the signature
    while (pos + 8 <= size) {  // a chunk's length and type; its check value may be cut off
        const std::uint32_t length = BigEndian32(data + pos);
        const std::uint8_t* type = data + pos + 4;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (length > size - pos - 8) {
            scan.lengthsFit = false;
            break;
        }
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) scan.emptyData.push_back(pos);
        pos += 8 + std::size_t{length} + 4;
    }
    return scan;
}

std::vector<std::uint8_t> WithoutChunks(const std::uint8_t* data, std::size_t size,
                                        const std::vector<std::size_t>& chunks) {
    std::vector<std::uint8_t> kept;
    kept.reserve(size);
    std::size_t from = 0;
    for (std::size_t chunk : chunks) {
        kept.insert(kept.end(), data + from, data + chunk);
        from = std::min(chunk + 12, size);
    }
    kept.insert(kept.end(), data + from, data + size);
    return kept;
}

}  // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, PngRecord* record) {
    *record = PngRecord{};
    if (size == 0 || size > kMaxInputBytes) return false;
    const ChunkScan scan = ScanChunks(data, size);
    if (!scan.lengthsFit) return false;
    if (!scan.emptyData.empty()) {
        const std::vector<std::uint8_t> cleaned = WithoutChunks(data, size, scan.emptyData);
        return DecodePng(cleaned.data(), cleaned.size(), record);
    }
    const int length = static_cast<int>(size);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return false;
    if (!AcceptableSize(width, height)) return false;
    int decodedWidth = 0, decodedHeight = 0;
    Buffer pixels(stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &channels, 4));
    if (!pixels || decodedWidth != width || decodedHeight != height) return false;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Grey with alpha and RGBA keep their alpha; so does any image whose transparency chunk made a pixel see-through.
    const bool alpha = channels == 2 || channels == 4 || HasTransparency(pixels.get(), count);
    if (!alpha) PackRgb(pixels.get(), count);
    return Fill(record, std::move(pixels), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                alpha ? 4 : 3);
}

bool ReadPng(PngRecord* record, PngReadFunction read, void* context) {
    *record = PngRecord{};
    std::vector<std::uint8_t> data;
    constexpr int kChunk = 64 * 1024;
    for (;;) {
        const std::size_t used = data.size();
        if (used > kMaxInputBytes) return false;
        data.resize(used + kChunk);
        const int got = read(context, data.data() + used, kChunk);
        if (got <= 0 || got > kChunk) {
            data.resize(used);
            break;
        }
        data.resize(used + static_cast<std::size_t>(got));
    }
    return DecodePng(data.data(), data.size(), record);
}

bool AllocatePng(PngRecord* record, std::uint32_t width, std::uint32_t height, std::uint32_t colorType) {
    *record = PngRecord{};
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<std::uint64_t>(width) * height > kMaxPixels) {
        return false;
    }
    const std::uint32_t bytesPerPixel = colorType == kPngColorTypeRgba ? 4 : 3;
    Buffer pixels(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(width) * height, bytesPerPixel)));
    return pixels && Fill(record, std::move(pixels), width, height, bytesPerPixel);
}

bool WritePng(const PngRecord* record, PngWriteFunction write, void* context) {
    if (record->Rows == nullptr || record->Width == 0 || record->Height == 0 || record->Width > kMaxSide ||
        record->Height > kMaxSide) {
        return false;
    }
    const int bytesPerPixel = record->ColorType == kPngColorTypeRgba ? 4 : 3;
    const std::size_t stride = static_cast<std::size_t>(record->Width) * bytesPerPixel;
    std::vector<std::uint8_t> packed(stride * record->Height);
    for (std::uint32_t y = 0; y < record->Height; ++y) std::memcpy(packed.data() + y * stride, record->Rows[y], stride);
    WriteTarget target{write, context, true};
    const int ok =
        stbi_write_png_to_func(WriteThrough, &target, static_cast<int>(record->Width), static_cast<int>(record->Height),
                               bytesPerPixel, packed.data(), static_cast<int>(stride));
    return ok != 0 && target.ok;
}

void FreePng(PngRecord* record) {
    if (record->Rows != nullptr) {
        std::free(record->Rows[0]);
        std::free(record->Rows);
    }
    *record = PngRecord{};
}

}  // namespace imgrw
