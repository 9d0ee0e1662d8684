// Regions from bitmaps: the shape of skinned controls and their hit test.
#include "kiln/Graphics/Source/WinRegion.h"

#include <gtest/gtest.h>

namespace {

// The non-key colour 0x69, 0x69, 0x6C differs from the key by one in one channel only, which tests
// that matching is exact.
constexpr COLORREF kKey = RGB(0x69, 0x69, 0x6B);

// The width comes from the first row. Each pixel is filled on its own, as key or non-key.
void Paint(TBitmap& bitmap, const char* rows[], int height) {
    const int width = static_cast<int>(strlen(rows[0]));
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.Canvas().Brush.Color = rows[y][x] == 'k' ? kKey : RGB(0x69, 0x69, 0x6C);
            bitmap.Canvas().FillRect(RECT{x, y, x + 1, y + 1});
        }
    }
}

// Hit test at pixel (x, y) of the region.
bool Inside(const kiln::WinRegion& region, int x, int y) { return PtInRegion(region.Handle(), x, y) == 1; }

}  // namespace

TEST(WinRegion, KeyPixelsAreCutOut) {
    struct Case {
        const char* rows[3];
        int height;
        // Expected result of GetRgnBox, which reports how the region is made up.
        int complexity;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    };
    const Case cases[] = {
        {{"oko"}, 1, COMPLEXREGION},            // two 1x1 squares
        {{"kkk", "kkk"}, 2, NULLREGION},        // all key: empty
        {{"ooo", "ooo"}, 2, SIMPLEREGION},      // no key: the full rectangle
        {{"koook", "ooooo", "kooo"}, 3, COMPLEXREGION},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(TPixelFormat::pf32bit);
        Paint(bitmap, const_cast<const char**>(c.rows), c.height);
        kiln::WinRegion region;
        region.SetFromBitmap(bitmap, kKey);
        RECT box;
        EXPECT_EQ(GetRgnBox(region.Handle(), &box), c.complexity) << c.rows[0];
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; c.rows[y][x] != 0; ++x) EXPECT_EQ(Inside(region, x, y), c.rows[y][x] == 'o') << x << "," << y;
        }
        // SetFromBitmap must leave the bitmap at pf32bit after it returns.
        EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit) << "the pixel format is restored";
    }
}

TEST(WinRegion, DuplicateIsIndependentAndWindowsGetACopy) {
    kiln::WinRegion region;
    region.SetRect(0, 0, 10, 10);
    // The duplicate is a separate region handle, so cutting the hole out of the original leaves
    // (3, 3) inside the copy.
    UniqueRegion copy = region.Duplicate();
    kiln::WinRegion hole;
    hole.SetRect(2, 2, 4, 4);
    region.Subtract(hole);
    EXPECT_TRUE(PtInRegion(copy.get(), 3, 3));
    EXPECT_FALSE(Inside(region, 3, 3));

    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The window receives its own copy. Destroying the window frees that copy, while the region's
    // own handle stays usable.
    kiln::WinRegion::ApplyToWindow(window, region, false);
    UniqueRegion applied(CreateRectRgn(0, 0, 0, 0));
    // A 10x10 square with a 2x2 hole cannot be one rectangle, so it is complex.
    EXPECT_EQ(GetWindowRgn(window, applied.get()), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(applied.get(), region.Handle()));
    DestroyWindow(window);
    EXPECT_TRUE(Inside(region, 1, 1)) << "our region outlives the window's copy";
}
