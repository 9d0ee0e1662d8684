// Pixel arithmetic of the skins: blends, luminance, blur kernels, shadows, premultiplication,
// PNG row conversion and key-colour runs.
#include "gfx/PngPixels.h"
#include "kiln/Graphics/Source/ColourRuns.h"
#include "kiln/widget/Source/Premultiply.h"
#include "kiln/widget/layout/source/GaussianFilter.h"
#include "kiln/widget/layout/source/PixelBlend.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using kiln::PixelSurface;

namespace {

// Image owns a tightly packed buffer, with a row stride of exactly w * bpp and no padding. Its
// surface holds a pointer into that buffer, so the surface stays valid only while this Image's
// bytes are neither reallocated nor moved.
struct Image {
    // Every byte starts at fill. Tests use a fill such as 0xEE or 9 so that any pixel a call did
    // not write is easy to see.
    Image(int w, int h, int bpp, std::uint8_t fill = 0) : bytes(static_cast<std::size_t>(w) * h * bpp, fill) {
        surface = PixelSurface{bytes.data(), static_cast<std::ptrdiff_t>(w) * bpp, w, h, bpp};
    }
    std::vector<std::uint8_t> bytes;
    PixelSurface surface;
    // Takes the column x first and the row y second, which is the opposite order to
    // IntMatrix::At(row, col) further down.
    std::uint8_t* At(int x, int y) { return surface.Pixel(x, y); }
};

using Px = std::array<std::uint8_t, 4>;

// Copies only BytesPerPixel bytes. For a 3-byte image the fourth entry stays 0, which is why the
// expectations for 24-bit surfaces end in 0.
Px Read(Image& image, int x, int y) {
    Px px{0, 0, 0, 0};
    for (int c = 0; c < image.surface.BytesPerPixel; ++c) px[c] = image.At(x, y)[c];
    return px;
}

// Only the first BytesPerPixel bytes are written, so px[3] is dropped on 3-byte images.
void Write(Image& image, int x, int y, Px px) {
    for (int c = 0; c < image.surface.BytesPerPixel; ++c) image.At(x, y)[c] = px[c];
}

}  // namespace

// Each expectation equals 0.299 R + 0.587 G + 0.114 B rounded to the nearest integer, and alpha
// plays no part. For the last case, 0.299 * 100 + 0.587 * 200 + 0.114 * 10 = 148.44, which gives
// 148.
TEST(LuminanceMap, BT601WeightsWithHalvesRoundedUp) {
    struct Case {
        Px bgra;
        std::int32_t luma;
    };
    // The pixels are stored blue, green, red, alpha. So {0, 0, 255, 0} is pure red: 0.299 * 255 =
    // 76.2, which gives 76. Pure green gives 149.7, so 150, and pure blue gives 29.1, so 29.
    const Case cases[] = {{{255, 255, 255, 0}, 255}, {{0, 0, 0, 0}, 0},    {{0, 0, 255, 0}, 76},
                          {{0, 255, 0, 0}, 150},     {{255, 0, 0, 0}, 29}, {{10, 200, 100, 77}, 148}};
    Image image(6, 1, 4);
    for (int i = 0; i < 6; ++i) Write(image, i, 0, cases[i].bgra);
    // The map is indexed row first. The six pixels of the single row are therefore read as At(0,
    // i).
    const kiln::IntMatrix map = kiln::LuminanceMap(image.surface);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(map.At(0, i), cases[i].luma) << "case " << i;
}

// Radius 1 is the 3x3 kernel 1 2 1 / 2 4 2 / 1 2 1, whose sum is 16. Radius 2 is the 5x5 kernel
// with centre 41, mid-edge 7 and corner 1, whose sum is 273.
TEST(GaussianFilterFactory, SharedKernelsForRadiusOneAndTwo) {
    const kiln::GaussianFilterFactory factory;
    struct Case {
        int r;
        std::int32_t centre, corner, edge, divisor;
    };
    for (const Case c : {Case{1, 4, 1, 2, 16}, Case{2, 41, 1, 7, 273}}) {
        const kiln::KernelHandle k = factory.CreateKernel(c.r);
        ASSERT_EQ(k->Elements.Rows(), 2 * c.r + 1);
        EXPECT_EQ(k->Elements.At(c.r, c.r), c.centre);
        // At(0, 2r) is the top-right corner, and At(r, 0) is the middle of the left edge.
        EXPECT_EQ(k->Elements.At(0, 2 * c.r), c.corner);
        EXPECT_EQ(k->Elements.At(c.r, 0), c.edge);
        EXPECT_EQ(k->Divisor, c.divisor);
        // The same pointer comes back twice, so for these radii the factory hands out one shared
        // kernel.
        EXPECT_EQ(k.get(), factory.CreateKernel(c.r).get()) << "radius " << c.r << " is built once";
    }
}

// With sigma 1 the corner weight relative to the centre is exp(-(3² + 3²) / 2) = e^-9. Scaling the
// corners to 1 gives a centre of e^9 ≈ 8103.08, that is 8103.
TEST(GaussianFilterFactory, RadiusThreeComputedFromSigma) {
    const kiln::KernelHandle k = kiln::GaussianFilterFactory(1.0f).CreateKernel(3);
    ASSERT_EQ(k->Elements.Rows(), 7);
    EXPECT_EQ(k->Elements.At(3, 3), 8103);
    for (auto [i, j] : {std::pair{0, 0}, {0, 6}, {6, 0}, {6, 6}}) EXPECT_EQ(k->Elements.At(i, j), 1);
    std::int64_t sum = 0;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) sum += k->Elements.At(i, j);
    // The divisor is the plain sum of all 49 integer weights, so a uniform input is reproduced
    // unchanged.
    EXPECT_EQ(k->Divisor, sum);
    // Two separate factories do not share their radius 3 kernels.
    EXPECT_NE(k.get(), kiln::GaussianFilterFactory(1.0f).CreateKernel(3).get());
}

TEST(GaussianFilterFactoryDeathTest, RadiusZeroIsAProgrammingError) {
    // The death message must match the asserted condition text.
    EXPECT_DEATH(kiln::GaussianFilterFactory().CreateKernel(0), "r > 0");
}

// A uniform field of 255 convolved with a kernel divided by its own sum stays 255. Pixels whose
// 5x5 window would leave the 6x7 matrix keep their -1 sentinel.
TEST(Convolve, WritesOnlyWhereTheKernelFits) {
    kiln::IntMatrix m(6, 7);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) m.At(y, x) = 255;
    kiln::IntMatrix o(6, 7);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) o.At(y, x) = -1;
    kiln::Convolve(m, *kiln::GaussianFilterFactory().CreateKernel(2), o, 2, 2);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) {
            // With radius 2, only rows 2..3 and columns 2..4 have two neighbours on every side.
            const bool inside = y >= 2 && y < 4 && x >= 2 && x < 5;
            EXPECT_EQ(o.At(y, x), inside ? 255 : -1) << y << "," << x;
        }
    }
}

// The three colour arguments 0x10, 0x20, 0x30 land in bytes 2, 1 and 0. Every pixel takes that
// colour, and only the alpha byte depends on position.
TEST(MakeShadowPixels, ShadowColourEverywhereAndRadiusTwoNeverReachesTheBorder) {
    Image image(12, 10, 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) Write(image, x, y, {255, 255, 255, 255});
    kiln::MakeShadowPixels(image.surface, 2, 1.0f, 200, 0x10, 0x20, 0x30);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            // On a 12x10 surface with radius 2, a pixel closer than 2 to an edge gets alpha 0,
            // even though the input is fully white there.
            const bool border = x < 2 || x >= 10 || y < 2 || y >= 8;
            EXPECT_EQ(Read(image, x, y), (Px{0x30, 0x20, 0x10, static_cast<std::uint8_t>(border ? 0 : 200)}))
                << x << "," << y;
        }
    }
}

// An all-zero input produces alpha 0 everywhere, even at opacity 255.
TEST(MakeShadowPixels, BlackInputGivesNoShadow) {
    Image image(8, 8, 4);
    kiln::MakeShadowPixels(image.surface, 2, 1.0f, 255, 0, 0, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(image.At(x, y)[3], 0);
}

TEST(BlendPixels, OpacityEndsCopyOrKeep) {
    struct Case {
        int srcBpp, dstBpp, opacity;
        Px expected;
    };
    const Px src{10, 20, 30, 40};
    const Px dst{200, 190, 180, 170};
    const Case cases[] = {
        {4, 4, 255, src},                   // all four bytes copied
        {4, 4, 0, dst},                     // unchanged
        {4, 3, 255, {10, 20, 30, 0}},       // 24-bit destination: three bytes
        {3, 4, 255, {10, 20, 30, 170}},     // 24-bit source: alpha byte kept
        {4, 4, 128, {104, 104, 104, 104}},  // floor(d * (1 - p) + p * s), p = 128/255
    };
    for (const Case& c : cases) {
        Image s(3, 2, c.srcBpp), d(3, 2, c.dstBpp);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                Write(s, x, y, src);
                Write(d, x, y, dst);
            }
        kiln::BlendPixels(s.surface, d.surface, static_cast<std::uint8_t>(c.opacity));
        // Only the far corner (2, 1) is checked, which shows the blend reached the last row and
        // column.
        EXPECT_EQ(Read(d, 2, 1), c.expected) << c.srcBpp << "->" << c.dstBpp << " at " << c.opacity;
    }
}

TEST(AlphaBlendPixels, PerPixelAlphaKeepsDestinationAlpha) {
    struct Case {
        Px src;
        int opacity;
        Px expected;
    };
    const Px dst{100, 100, 100, 77};
    const Case cases[] = {
        {{1, 2, 3, 0}, 255, dst},              // alpha 0: unchanged
        {{1, 2, 3, 255}, 255, {1, 2, 3, 77}},  // alpha 255: colour copied, alpha kept
        {{200, 200, 200, 128}, 255, {150, 150, 150, 77}},
        {{200, 200, 200, 255}, 0, dst},  // opacity 0: unchanged
    };
    for (const Case& c : cases) {
        Image s(1, 1, 4), d(1, 1, 4);
        Write(s, 0, 0, c.src);
        Write(d, 0, 0, dst);
        // Blends the source rectangle {0, 0, 1, 1} onto the destination with its top-left corner
        // at (0, 0).
        kiln::AlphaBlendPixels(&s.surface, {0, 0, 1, 1}, d.surface, 0, 0, static_cast<std::uint8_t>(c.opacity));
        EXPECT_EQ(Read(d, 0, 0), c.expected);
    }
}

// A 4x4 source placed at (2, 3) on a 5x5 destination covers only columns 2..4 and rows 3..4. The
// part that would fall outside is clipped rather than written.
TEST(AlphaBlendPixels, OffsetAndClippingAtTheDestinationEdge) {
    Image s(4, 4, 4), d(5, 5, 3, 9);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            Write(s, x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 50, 255});
    kiln::AlphaBlendPixels(&s.surface, {0, 0, 4, 4}, d.surface, 2, 3, 255);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool covered = x >= 2 && y >= 3;
            // Destination pixel (x, y) shows source pixel (x - 2, y - 3). The destination has 3
            // bytes per pixel, so Read reports its alpha as 0.
            const Px expected = covered ? Px{static_cast<std::uint8_t>(x - 2), static_cast<std::uint8_t>(y - 3), 50, 0}
                                        : Px{9, 9, 9, 0};
            EXPECT_EQ(Read(d, x, y), expected) << x << "," << y;
        }
    }
}

TEST(AlphaBlendPixelsDeathTest, RectangleBeyondTheSourceIsAProgrammingError) {
    Image s(2, 2, 4), d(8, 8, 4);
    // A rectangle reaching column 3 of a 2-wide source fails the maxCol check.
    EXPECT_DEATH(kiln::AlphaBlendPixels(&s.surface, {0, 0, 3, 2}, d.surface, 0, 0, 255),
                 "maxRow <= src->Height && maxCol <= src->Width");
}

// Each colour byte becomes colour * alpha / 255, rounded to the nearest integer: 100 * 64/255 =
// 25.1 gives 25, and 3 * 64/255 = 0.75 gives 1. Alpha itself is copied.
TEST(PremultiplyPixels, ColourTimesAlphaRounded) {
    struct Case {
        Px straight, premultiplied;
    };
    const Case cases[] = {{{255, 0, 0, 128}, {128, 0, 0, 128}},
                          {{200, 100, 50, 0}, {0, 0, 0, 0}},
                          {{10, 20, 30, 255}, {10, 20, 30, 255}},
                          {{255, 255, 255, 1}, {1, 1, 1, 1}},
                          {{100, 200, 3, 64}, {25, 50, 1, 64}}};
    Image s(5, 1, 4), d(5, 1, 4);
    for (int i = 0; i < 5; ++i) Write(s, i, 0, cases[i].straight);
    kiln::PremultiplyPixels(s.surface, d.surface);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Read(d, i, 0), cases[i].premultiplied) << "case " << i;
        // The result goes to a separate destination, and the source bytes stay unchanged.
        EXPECT_EQ(Read(s, i, 0), cases[i].straight) << "the source stays straight";
    }
}

TEST(ConvertPngRows, RedFirstRowsBecomeBlueFirstPixels) {
    struct Case {
        std::uint32_t colorType;
        std::vector<std::uint8_t> row;
        Px pixel;
    };
    // The PNG bytes come red first and end up blue first. Colours are not scaled by alpha, except
    // that alpha 0 clears the whole pixel. RGB rows gain alpha 255.
    const Case cases[] = {
        {kPngColorTypeRgba, {255, 0, 0, 128}, {0x00, 0x00, 0xFF, 0x80}},
        {kPngColorTypeRgba, {10, 20, 30, 0}, {0, 0, 0, 0}},
        {kPngColorTypeRgba, {10, 20, 30, 1}, {30, 20, 10, 1}},  // colours stay straight
        {kPngColorTypeRgb, {1, 2, 3}, {3, 2, 1, 255}},
        {0, {1, 2, 3}, {3, 2, 1, 255}},  // any other colour type is RGB
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> row = c.row;
        std::uint8_t* rows[] = {row.data()};
        const PngRecord record{1, 1, 8, c.colorType, 0, rows};
        // A 0xEE fill shows that all four destination bytes, alpha included, are written.
        Image d(1, 1, 4, 0xEE);
        ConvertPngRows(record, d.surface);
        EXPECT_EQ(Read(d, 0, 0), c.pixel);
    }
}

// Each run is [start, end) in pixels. In {K, K, K, 0, 0, 0, K, K, K, K, K, K}, pixel 0 forms {0,
// 1}, and pixels 2 and 3 form {2, 4}.
TEST(KeyColourRuns, MaximalRunsOfTheExactColour) {
    using Runs = std::vector<kiln::PixelRun>;
    const std::uint8_t K = 0xAB;
    struct Case {
        std::vector<std::uint8_t> bgr;
        Runs runs;
    };
    const Case cases[] = {
        {{1, 1, 1, K, K, K, 1, 1, 1}, {{1, 2}}},  // 3x1 with a key middle pixel
        {{K, K, K, K, K, K}, {{0, 2}}},           // all key
        {{1, 2, 3, 4, 5, 6}, {}},                 // none
        {{K, K, K, 0, 0, 0, K, K, K, K, K, K}, {{0, 1}, {2, 4}}},
        {{K, K, K + 1, K, K, K}, {{1, 2}}},  // near colours count as opaque
    };
    for (const Case& c : cases) {
        // The arguments are the data, the pixel count (bytes / 3), 3 bytes per pixel and the key's
        // three bytes.
        EXPECT_EQ(kiln::KeyColourRuns(c.bgr.data(), static_cast<int>(c.bgr.size() / 3), 3, K, K, K), c.runs);
    }
}

TEST(BlackenOpaquePixels, OnlyFullyTransparentPixelsKeepTheirColour) {
    // blue, green, red, alpha per pixel: transparent, faint, half, opaque
    std::vector<uint8_t> bytes = {10, 20, 30, 0, 40, 50, 60, 1, 70, 80, 90, 128, 100, 110, 120, 255};
    // The stride is 16, which is 4 pixels times 4 bytes, in a single row.
    const kiln::PixelSurface surface{bytes.data(), 16, 4, 1, 4};
    kiln::BlackenOpaquePixels(surface);
    // Any alpha above 0, even 1, zeroes the three colour bytes, and alpha is never changed.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{10, 20, 30, 0, 0, 0, 0, 1, 0, 0, 0, 128, 0, 0, 0, 255}));
}

// A 4 x 3 source whose every byte tells where it came from; the destination starts at 0xEE, so
// what no source pixel covers shows.
TEST(CopyPixelRect, CopiesWhatLiesInsideTheSourceAndLeavesTheRest) {
    struct Case {
        kiln::PixelRect rect;
        int destinationBytes;
    };
    for (const Case& c : {Case{{1, 1, 3, 3}, 3}, Case{{-1, -1, 2, 2}, 3}, Case{{2, 1, 6, 4}, 3}, Case{{1, 0, 3, 2}, 4},
                          Case{{-3, 0, -1, 2}, 3}}) {
        Image source(4, 3, 4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) Write(source, x, y, Px{std::uint8_t(x), std::uint8_t(y), std::uint8_t(10 * x + y), 200});
        Image destination(c.rect.Width(), c.rect.Height(), c.destinationBytes, 0xEE);
        kiln::CopyPixelRect(source.surface, c.rect, destination.surface);
        for (int y = 0; y < c.rect.Height(); ++y) {
            for (int x = 0; x < c.rect.Width(); ++x) {
                const int sx = c.rect.Left + x, sy = c.rect.Top + y;
                const bool inside = sx >= 0 && sy >= 0 && sx < 4 && sy < 3;
                // Destination pixel (x, y) reads source pixel (Left + x, Top + y). A pixel outside
                // the 4x3 source keeps its 0xEE fill.
                Px expected = inside ? Px{std::uint8_t(sx), std::uint8_t(sy), std::uint8_t(10 * sx + sy), 200} : Px{0xEE, 0xEE, 0xEE, 0xEE};
                // A 3-byte destination has no alpha, and Read reports 0 for it.
                if (c.destinationBytes == 3) expected[3] = 0;
                EXPECT_EQ(Read(destination, x, y), expected) << "rect " << c.rect.Left << "," << c.rect.Top << " pixel " << x << "," << y;
            }
        }
    }
}
