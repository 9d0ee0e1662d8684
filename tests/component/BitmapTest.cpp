// The component layer's bitmap, canvas and font, and the program's bitmap blit and colour value.
#include "component/Bitmap.h"
#include "component/Errors.h"
#include "component/ExeFolder.h"
#include "gfx/Graphicutility.h"
#include "kiln/Graphics/Source/ColorValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Reads a pixel straight from the scan line rather than through the canvas: 4 bytes per pixel in
// pf32bit and 3 otherwise, stored blue, green, red, so p[2] is red. For example, x = 2 in a 32-bit
// row starts at byte 8.
COLORREF PixelOf(TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.ScanLine(y) + x * (bitmap.PixelFormat() == TPixelFormat::pf32bit ? 4 : 3);
    return RGB(p[2], p[1], p[0]);
}

// Paints the whole bitmap through the canvas brush, so it takes the drawing path that notifies,
// unlike writes to a scan line.
void Fill(TBitmap& bitmap, TColor colour) {
    bitmap.Canvas().Brush.Color = colour;
    bitmap.Canvas().FillRect(RECT{0, 0, bitmap.Width(), bitmap.Height()});
}

}  // namespace

// The fill rectangle's right and bottom edges are exclusive, so RECT{1, 2, 3, 3} covers x 1 to 2
// on row 2 only. That puts (2, 2) inside and (3, 2) just outside, in both formats.
TEST(TBitmap, ScanLinesSeeWhatTheCanvasDrew) {
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(format);
        bitmap.SetSize(5, 4);
        Fill(bitmap, RGB(10, 20, 30));
        bitmap.Canvas().Brush.Color = RGB(200, 100, 50);
        bitmap.Canvas().FillRect(RECT{1, 2, 3, 3});
        EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(10, 20, 30));
        EXPECT_EQ(PixelOf(bitmap, 2, 2), RGB(200, 100, 50));
        EXPECT_EQ(PixelOf(bitmap, 3, 2), RGB(10, 20, 30));
        EXPECT_NE(bitmap.Handle(), nullptr);
    }
}

TEST(TBitmap, ResizingAndReformattingKeepThePixels) {
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    Fill(bitmap, RGB(1, 2, 3));
    // Converting to pf32bit after filling must carry the colour over, and it leaves the new fourth
    // byte of each pixel at 0. For pixel 2 that byte is 2 * 4 + 3 = 11.
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    EXPECT_EQ(PixelOf(bitmap, 2, 2), RGB(1, 2, 3));
    EXPECT_EQ(bitmap.ScanLine(2)[2 * 4 + 3], 0) << "a new alpha byte is 0";
    // Growing to 5 wide while shrinking to 2 high keeps the overlapping pixels and adds black ones
    // in columns 3 and 4.
    bitmap.SetSize(5, 2);
    EXPECT_EQ(PixelOf(bitmap, 2, 1), RGB(1, 2, 3));
    EXPECT_EQ(PixelOf(bitmap, 4, 1), RGB(0, 0, 0)) << "new pixels are black";
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(1, 2, 3));
}

// Copies made from the pixels (the layered window's premultiplied one) are made again when the
// stamp moves: on every change the bitmap is told of, never on reads, never shared by two bitmaps.
// A size whose pixels cannot be had (a petabyte, and a row wider than an int counts) throws and
// leaves the bitmap as it was, its pixels in memory of its own or in its handle's.
TEST(TBitmap, ASizeThatCannotBeAllocatedKeepsTheSizeAndThePixels) {
    // One pass keeps the pixels in the bitmap's own memory; the other first forces a handle, so a
    // failed resize must leave whichever storage is in use intact.
    for (bool handle : {false, true}) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(TPixelFormat::pf32bit);
        bitmap.SetSize(6, 3);
        Fill(bitmap, RGB(10, 20, 30));
        if (handle) ASSERT_NE(bitmap.Handle(), nullptr);
        const uint32_t stamp = bitmap.ChangeStamp();
        // 2^28 by 2^20 pixels at 4 bytes each is a petabyte; INT_MAX pixels of 4 bytes make one
        // row wider than an int can count.
        for (const SIZE size : {SIZE{1 << 28, 1 << 20}, SIZE{INT_MAX, 1}}) {
            EXPECT_THROW(bitmap.SetSize(size.cx, size.cy), EComponentError) << size.cx;
            EXPECT_EQ(bitmap.Width(), 6);
            EXPECT_EQ(bitmap.Height(), 3);
            EXPECT_EQ(PixelOf(bitmap, 5, 2), RGB(10, 20, 30));
            // A failed resize must not move the stamp, or anything keyed on it would rebuild from
            // unchanged pixels.
            EXPECT_EQ(bitmap.ChangeStamp(), stamp);
        }
        Fill(bitmap, RGB(40, 50, 60));  // still drawable
        EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(40, 50, 60));
    }
}

TEST(TBitmap, ChangeStampMovesWithEveryChangeAndOnlyThen) {
    TBitmap bitmap, other;
    // Two bitmaps start with different stamps, and the check after each step keeps them apart.
    EXPECT_NE(bitmap.ChangeStamp(), other.ChangeStamp());
    other.LoadFromFile(GetResourceFolder() + "close_n.bmp");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The steps run in order and build on each other. "the same size again" only stays unchanged
    // because the step before it already set 6 x 4.
    const Step steps[] = {
        {"SetPixelFormat", [&] { bitmap.SetPixelFormat(TPixelFormat::pf32bit); }, true},
        {"SetSize", [&] { bitmap.SetSize(6, 4); }, true},
        {"the same size again", [&] { bitmap.SetSize(6, 4); }, false},
        {"a canvas fill", [&] { Fill(bitmap, RGB(1, 2, 3)); }, true},
        {"reading scan lines, the handle and the pixels", [&] { bitmap.ScanLine(0); bitmap.Handle(); bitmap.Pixels(); bitmap.TransparentColor(); }, false},
        {"Changed after writing a scan line", [&] { bitmap.ScanLine(1)[0] = 9; bitmap.Changed(); }, true},
        {"Assign", [&] { bitmap.Assign(other); }, true},
        {"LoadFromFile", [&] { bitmap.LoadFromFile(GetResourceFolder() + "close_n.bmp"); }, true},
    };
    for (const Step& step : steps) {
        const uint32_t before = bitmap.ChangeStamp();
        step.act();
        EXPECT_EQ(bitmap.ChangeStamp() != before, step.changes) << step.what;
        EXPECT_NE(bitmap.ChangeStamp(), other.ChangeStamp()) << step.what;
    }
}

TEST(TBitmap, AssignCopiesEverythingAndNotifies) {
    TBitmap source;
    source.SetPixelFormat(TPixelFormat::pf32bit);
    source.SetSize(4, 2);
    Fill(source, RGB(9, 8, 7));
    // In a 32-bit row, byte 3 is the alpha byte of pixel 0, so the copy must carry the alpha bytes
    // too, not only the colours.
    source.ScanLine(1)[3] = 0x55;
    source.SetTransparentColor(RGB(1, 1, 1));

    TBitmap copy;
    int changes = 0;
    copy.OnChange = [&](TBitmap* sender) {
        EXPECT_EQ(sender, &copy);
        ++changes;
    };
    copy.Assign(source);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(copy.Width(), 4);
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(PixelOf(copy, 3, 1), RGB(9, 8, 7));
    EXPECT_EQ(copy.ScanLine(1)[3], 0x55);
    // Setting a transparent colour switches the mode to tmFixed, and Assign carries both the mode
    // and the colour.
    EXPECT_EQ(copy.TransparentMode, TTransparentMode::tmFixed);
    EXPECT_EQ(copy.TransparentColor(), RGB(1, 1, 1));
    // Refilling the source after Assign must leave the copy untouched.
    Fill(source, RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(copy, 0, 0), RGB(9, 8, 7)) << "a copy, not a share";
}

TEST(TBitmap, AutomaticTransparentColourIsTheBottomLeftPixel) {
    TBitmap bitmap;
    bitmap.SetSize(3, 3);
    Fill(bitmap, RGB(50, 60, 70));
    bitmap.Canvas().Brush.Color = clFuchsia;
    // In a 3 x 3 bitmap, row 2 is the bottom row, so RECT{0, 2, 1, 3} paints just the bottom-left
    // pixel that tmAuto reads.
    bitmap.Canvas().FillRect(RECT{0, 2, 1, 3});
    EXPECT_EQ(bitmap.TransparentColor(), clFuchsia);
    bitmap.SetTransparentColor(RGB(1, 2, 3));
    EXPECT_EQ(bitmap.TransparentColor(), RGB(1, 2, 3));
    // Returning to tmAuto drops the fixed colour and reads the pixel again.
    bitmap.TransparentMode = TTransparentMode::tmAuto;
    EXPECT_EQ(bitmap.TransparentColor(), clFuchsia);
}

TEST(TBitmap, CanvasDrawingNotifies) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    int changes = 0;
    bitmap.OnChange = [&](TBitmap*) { ++changes; };
    Fill(bitmap, clWhite);
    // One FillRect gives exactly one notification.
    EXPECT_EQ(changes, 1);
}

TEST(TBitmap, LoadsWindowsBitmapFiles) {
    TBitmap original;
    original.SetSize(3, 2);
    Fill(original, RGB(0x6B, 0x69, 0x69));
    // Marks the blue byte of the top-left pixel, so a loader that fails to flip the bottom-up rows
    // would put 0x11 on row 1 instead.
    original.ScanLine(0)[0] = 0x11;
    // A bottom-up 24-bit file, as paint programs write them.
    const int stride = 12;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = 3;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // The standard bitmap file signature, without which the file is not taken as a bitmap.
    file.bfType = 0x4D42;
    // The pixels start right after the two headers, 14 + 40 = 54 bytes, and the file ends after
    // two 12-byte rows, at 78 bytes.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + stride * 2;
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    const std::string name = std::string(path) + "vantor-bitmap-test.bmp";
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(&file, sizeof(file), 1, f);
    std::fwrite(&info, sizeof(info), 1, f);
    // Rows are written last row first, as a positive biHeight declares.
    for (int y = 1; y >= 0; --y) std::fwrite(original.ScanLine(y), 1, stride, f);
    std::fclose(f);

    TBitmap loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Width(), 3);
    EXPECT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(loaded.ScanLine(0)[0], 0x11);
    EXPECT_EQ(PixelOf(loaded, 2, 1), RGB(0x6B, 0x69, 0x69));
    // The automatic transparent colour is the bottom-left pixel (0, 1), which the 0x11 mark on row
    // 0 does not touch.
    EXPECT_EQ(loaded.TransparentColor(), RGB(0x6B, 0x69, 0x69));
    DeleteFileA(name.c_str());
    // Once the file is gone, loading throws EComponentError rather than leaving the bitmap half
    // loaded.
    EXPECT_THROW(loaded.LoadFromFile(name), EComponentError);
}

TEST(DrawBitmap, CopiesUnchangedWhateverTheCopyModeAndKeepsIt) {
    TBitmap source;
    source.SetSize(4, 4);
    Fill(source, RGB(0x12, 0x34, 0x56));
    TBitmap target;
    target.SetSize(10, 10);
    Fill(target, RGB(0xF0, 0xF0, 0xF0));
    target.Canvas().CopyMode = cmMergeCopy;
    // The source rectangle {1, 1, 3, 4} is 2 wide and 3 high, so at (5, 6) it covers x 5 to 6 and
    // y 6 to 8, as the loop below expects. cmMergeCopy must neither alter the pixels nor stay
    // changed afterwards.
    DrawBitmap(target.Canvas(), 5, 6, source, RECT{1, 1, 3, 4});
    EXPECT_EQ(target.Canvas().CopyMode, cmMergeCopy);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool copied = x >= 5 && x < 7 && y >= 6 && y < 9;
            EXPECT_EQ(PixelOf(target, x, y), copied ? RGB(0x12, 0x34, 0x56) : RGB(0xF0, 0xF0, 0xF0)) << x << "," << y;
        }
    }
}

TEST(ColorValue, ReadsAsRgbWithTheTopByteSet) {
    struct Case { kiln::ColorValue value; COLORREF rgb; };
    const Case cases[] = {
        {kiln::ColorValue(), 0xFFFFFF},
        {kiln::ColorValue(clWhite), 0xFFFFFF},
        {kiln::ColorValue(clBtnFace), GetSysColor(COLOR_BTNFACE)},
        {kiln::ColorValue(0x00FF00FF), 0xFF00FF},
        {kiln::ColorValue(0x00696B6B), 0x696B6B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Rgb(), c.rgb);
        // Whatever the input, Value() carries 0xFF in its top byte, while Rgb() leaves it off.
        EXPECT_EQ(c.value.Value() >> 24, 0xFFu);
        uint8_t bgr[3];
        c.value.ToBgr(bgr);
        EXPECT_EQ(kiln::ColorValue::FromBgr(bgr).Rgb(), c.rgb) << "there and back";
    }
}
