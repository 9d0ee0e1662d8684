// The codec behind imgrw.dll: every PNG kind to 8-bit RGB or RGBA rows, hostile input refused.
#include "sim/imgrw/PngCodec.h"
#include "PngBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

using pngtest::Build;
using pngtest::Bytes;
using pngtest::TestImage;

namespace {

struct Decoded {
    bool ok = false;
    std::uint32_t colorType = 0;
    Bytes pixels;  // all rows, packed
};

// A failed decode must leave Rows null. A successful one is copied out at 4 bytes per pixel for
// RGBA and 3 otherwise, then freed, and FreePng must reset Rows to null.
Decoded Decode(const Bytes& png) {
    PngRecord record{};
    Decoded result;
    result.ok = imgrw::DecodePng(png.data(), png.size(), &record);
    if (!result.ok) {
        EXPECT_EQ(record.Rows, nullptr);
        return result;
    }
    result.colorType = record.ColorType;
    const std::size_t rowBytes = record.Width * (record.ColorType == kPngColorTypeRgba ? 4u : 3u);
    for (std::uint32_t y = 0; y < record.Height; ++y)
        result.pixels.insert(result.pixels.end(), record.Rows[y], record.Rows[y] + rowBytes);
    imgrw::FreePng(&record);
    EXPECT_EQ(record.Rows, nullptr);
    return result;
}

}  // namespace

// Grey 1 byte 0xA0 is the bits 1,0,1,0, so white, black, white, black. Sixteen-bit samples keep
// only their high byte, so 0x1234 becomes 0x12. Palette-2 byte 0x24 gives the indices 0, 2, 1. A
// tRNS entry sets alpha for palette index 0 only, and index 1 gets 255. A grey tRNS value of 0
// makes that sample fully clear. Only images with some transparency come out as RGBA, though an
// RGBA image stays RGBA even when fully opaque.
TEST(DecodePng, EveryKindBecomesEightBitRgbOrRgba) {
    struct Case {
        const char* kind;
        TestImage image;
        std::uint32_t colorType;
        Bytes pixels;
    };
    const Case cases[] = {
        {"grey 8", {2, 1, 8, 0, {0, 200}, {}, {}}, kPngColorTypeRgb, {0, 0, 0, 200, 200, 200}},
        {"grey 1", {4, 1, 1, 0, {0xA0}, {}, {}}, kPngColorTypeRgb, {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"grey 16", {1, 1, 16, 0, {0xAB, 0xCD}, {}, {}}, kPngColorTypeRgb, {0xAB, 0xAB, 0xAB}},
        {"grey with transparent value",
         {2, 1, 8, 0, {0, 200}, {}, {0, 0}},
         kPngColorTypeRgba,
         {0, 0, 0, 0, 200, 200, 200, 255}},
        {"grey alpha 8", {1, 1, 8, 4, {100, 50}, {}, {}}, kPngColorTypeRgba, {100, 100, 100, 50}},
        {"rgb 8", {1, 2, 8, 2, {1, 2, 3, 4, 5, 6}, {}, {}}, kPngColorTypeRgb, {1, 2, 3, 4, 5, 6}},
        {"rgb 16", {1, 1, 16, 2, {0x12, 0x34, 0xFF, 0x00, 0x00, 0xFF}, {}, {}}, kPngColorTypeRgb, {0x12, 0xFF, 0x00}},
        {"rgba 8",
         {2, 1, 8, 6, {255, 0, 0, 128, 10, 20, 30, 0}, {}, {}},
         kPngColorTypeRgba,
         {255, 0, 0, 128, 10, 20, 30, 0}},
        {"rgba 16",
         {1, 1, 16, 6, {0x80, 0, 0x40, 0, 0x20, 0, 0x10, 0}, {}, {}},
         kPngColorTypeRgba,
         {0x80, 0x40, 0x20, 0x10}},
        {"rgba all opaque", {1, 1, 8, 6, {7, 8, 9, 255}, {}, {}}, kPngColorTypeRgba, {7, 8, 9, 255}},
        {"palette 8", {2, 1, 8, 3, {1, 0}, {10, 20, 30, 40, 50, 60}, {}}, kPngColorTypeRgb, {40, 50, 60, 10, 20, 30}},
        {"palette 2",
         {3, 1, 2, 3, {0x24}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {}},
         kPngColorTypeRgb,
         {10, 20, 30, 70, 80, 90, 40, 50, 60}},
        {"palette with alpha",
         {2, 1, 8, 3, {0, 1}, {10, 20, 30, 40, 50, 60}, {0x80}},
         kPngColorTypeRgba,
         {10, 20, 30, 128, 40, 50, 60, 255}},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(Build(c.image));
        ASSERT_TRUE(d.ok) << c.kind;
        EXPECT_EQ(d.colorType, c.colorType) << c.kind;
        EXPECT_EQ(d.pixels, c.pixels) << c.kind;
    }
}

TEST(DecodePng, OversizedImagesAreRefusedBeforeDecoding) {
    struct Case {
        std::uint32_t width, height;
    };
    // The header alone decides: the pixel data is far too short for these sizes.
    for (const Case c : {Case{16385, 1}, Case{1, 16385}, Case{8192, 8193}, Case{16384, 16384}, Case{0, 1}}) {
        // Each row has a single zero byte. The refusal must come from the header: one side of
        // 16385, too large a total area, or a zero width.
        EXPECT_FALSE(Decode(Build({c.width, c.height, 8, 0, Bytes(c.height ? c.height : 0, 0), {}, {}})).ok)
            << c.width << " x " << c.height;
    }
}

TEST(DecodePng, TruncatedOrCorruptDataFailsCleanly) {
    const Bytes png = Build({3, 3, 8, 6, Bytes(36, 0x7F), {}, {}});
    ASSERT_TRUE(Decode(png).ok);
    // The last 12 bytes are the empty IEND chunk, made of length, type and check value. Every cut
    // before them must fail.
    for (std::size_t size = 0; size < png.size() - 12; ++size) {
        EXPECT_FALSE(Decode(Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(size))).ok)
            << "cut at " << size;
    }
    Bytes wrongType = png;
    // Byte 25 is the colour type: 8 signature bytes, then the IHDR length, type, width and height
    // fields of 4 bytes each, then 1 depth byte.
    wrongType[25] = 5;  // no such colour type
    EXPECT_FALSE(Decode(wrongType).ok);
    // A palette image without a PLTE chunk must be refused.
    Bytes noPalette = Build({2, 1, 8, 3, {0, 1}, {}, {}});
    EXPECT_FALSE(Decode(noPalette).ok);
    EXPECT_FALSE(Decode(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}).ok);
}

// Found by the fuzzer: an empty data chunk made the decoder copy into a null buffer. (Its other
// find, a small file claiming a 2 GB chunk, is among the fuzzer's seeds in regressions/.)
TEST(DecodePng, EmptyDataChunksChangeNothing) {
    const Bytes plain = Build({2, 1, 8, 2, {1, 2, 3, 4, 5, 6}, {}, {}});
    // The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes.
    const std::size_t firstData = 8 + 25;  // signature, header chunk
    Bytes withEmpty(plain.begin(), plain.begin() + firstData);
    // Two empty IDAT chunks are placed before the real one, and the pixels must come out the same.
    for (int i = 0; i < 2; ++i) pngtest::Chunk(withEmpty, "IDAT", {});
    withEmpty.insert(withEmpty.end(), plain.begin() + firstData, plain.end());
    const Decoded d = Decode(withEmpty);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, (Bytes{1, 2, 3, 4, 5, 6}));
    Bytes onlyEmpty(plain.begin(), plain.begin() + firstData);
    // Data chunks that are all empty leave no pixel data, so the decode must fail.
    pngtest::Chunk(onlyEmpty, "IDAT", {});
    pngtest::Chunk(onlyEmpty, "IEND", {});
    EXPECT_FALSE(Decode(onlyEmpty).ok);
    // An empty data chunk cut off before its check value, at the very end.
    Bytes cutEmpty(plain.begin(), plain.begin() + firstData);
    pngtest::Chunk(cutEmpty, "IDAT", {});
    // Dropping the empty chunk's 4-byte check value leaves a file that ends mid-chunk.
    cutEmpty.resize(cutEmpty.size() - 4);
    EXPECT_FALSE(Decode(cutEmpty).ok);
}

namespace {

struct Stream {
    const Bytes* data;
    std::size_t pos;
    // This is the largest number of bytes a single read call may hand out.
    int step;  // the most one read call hands out
};

// Returns the smallest of the requested count, step and the bytes left, so it returns 0 once the
// data is used up.
int ReadSome(void* context, void* buffer, int count) {
    auto* s = static_cast<Stream*>(context);
    const std::size_t n =
        std::min({static_cast<std::size_t>(count), static_cast<std::size_t>(s->step), s->data->size() - s->pos});
    std::memcpy(buffer, s->data->data() + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

// Reports every byte as written.
int Append(void* context, const void* buffer, int count) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<const std::uint8_t*>(buffer), static_cast<const std::uint8_t*>(buffer) + count);
    return count;
}

}  // namespace

TEST(ReadPng, ReadsThroughTheCallerInPiecesOfAnySize) {
    const Bytes png = Build({2, 2, 8, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}});
    // Steps of 1 byte, 7 bytes, or the whole file at once show that the reader does not depend on
    // how reads line up with chunk boundaries.
    for (int step : {1, 7, 1 << 20}) {
        Stream stream{&png, 0, step};
        PngRecord record{};
        ASSERT_TRUE(imgrw::ReadPng(&record, ReadSome, &stream)) << step;
        EXPECT_EQ(record.Width, 2u);
        // Row 1, pixel 1, blue, which is the last sample, 12.
        EXPECT_EQ(record.Rows[1][5], 12);
        imgrw::FreePng(&record);
    }
}

TEST(WritePng, AllocatedRowsRoundTrip) {
    PngRecord record{};
    // A 3 × 2 RGBA image gives 12 bytes per row, filled with 0 to 23 in order.
    ASSERT_TRUE(imgrw::AllocatePng(&record, 3, 2, kPngColorTypeRgba));
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t i = 0; i < 12; ++i) record.Rows[y][i] = static_cast<std::uint8_t>(y * 12 + i);
    Bytes png;
    ASSERT_TRUE(imgrw::WritePng(&record, Append, &png));
    imgrw::FreePng(&record);
    const Decoded d = Decode(png);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.colorType, kPngColorTypeRgba);
    for (std::uint8_t i = 0; i < 24; ++i) EXPECT_EQ(d.pixels[i], i);
    // A width of 16385 is refused for allocation, as it is for decoding.
    EXPECT_FALSE(imgrw::AllocatePng(&record, 16385, 1, kPngColorTypeRgb));
}
