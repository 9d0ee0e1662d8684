// PNG files into 32-bit bitmaps through imgrw.dll, loaded from the program's folder.
#include "component/DynamicLink.h"
#include "gfx/PngReader.h"
#include "sim/imgrw/PngBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using pngtest::Build;
using pngtest::Bytes;

namespace {

// The file goes into the system temp folder, overwriting any file of the same name. The path is
// returned even when the file could not be opened.
std::string TempFile(const std::string& name, const Bytes& bytes) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// This reads the four bytes of pixel x on row y. It assumes a 32-bit bitmap, four bytes per pixel,
// in blue, green, red, alpha order.
std::vector<uint8_t> Bytes32(TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.ScanLine(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// The image is 3 x 1 at 8 bits with colour type 6, which is RGBA in the PNG standard. Each pixel
// is given as R, G, B, A.
TEST(LoadPng, PixelsBecomeBlueFirstWithStraightAlpha) {
    const std::string path = TempFile("vantor-alpha.png", Build({3, 1, 8, 6, {255, 0, 0, 128, 10, 20, 30, 0, 1, 2, 3, 255}, {}, {}}));
    TBitmap bitmap;
    LoadPng(path, bitmap);
    ASSERT_EQ(bitmap.Width(), 3);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    // Red at alpha 128 comes out as blue, green, red, alpha = 00 00 FF 80. The red byte stays FF,
    // so the colour is not multiplied by alpha.
    EXPECT_EQ(Bytes32(bitmap, 0, 0), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x80}));
    // A fully transparent pixel comes out all zero, whatever colour it carried.
    EXPECT_EQ(Bytes32(bitmap, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The bytes are reversed into blue-first order: (1,2,3,255) becomes (3,2,1,255).
    EXPECT_EQ(Bytes32(bitmap, 2, 0), (std::vector<uint8_t>{3, 2, 1, 255}));
    DeleteFileA(path.c_str());
}

TEST(LoadPng, WithoutAlphaEveryPixelIsOpaque) {
    struct Case { const char* kind; pngtest::TestImage image; };
    // Colour type 2 takes 3 bytes per pixel and grey (type 0) takes 1. The palette case (type 3)
    // gives index 0 to every pixel, pointing at a single 0x40 grey entry. Every case must come out
    // as the same opaque grey.
    const Case cases[] = {{"rgb", {2, 2, 8, 2, Bytes(12, 0x40), {}, {}}},
                          {"grey", {2, 2, 8, 0, Bytes(4, 0x40), {}, {}}},
                          {"palette", {2, 2, 8, 3, Bytes(4, 0), {0x40, 0x40, 0x40}, {}}}};
    for (const Case& c : cases) {
        // All cases reuse one file name. Each iteration overwrites the file and deletes it at the
        // end.
        const std::string path = TempFile("vantor-opaque.png", Build(c.image));
        TBitmap bitmap;
        LoadPng(path, bitmap);
        ASSERT_EQ(bitmap.Height(), 2) << c.kind;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(Bytes32(bitmap, x, y), (std::vector<uint8_t>{0x40, 0x40, 0x40, 255})) << c.kind;
        DeleteFileA(path.c_str());
    }
}

TEST(LoadPng, MissingFileRaisesTheOpenErrorAndOnlyTheFormatChanges) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    // This marker byte shows whether the failed load touched the pixels.
    bitmap.ScanLine(1)[0] = 0x77;
    // Only the pixel format is set before the open fails. Size and pixels stay as they were.
    EXPECT_THROW(LoadPng("C:\\no\\such\\file.png", bitmap), EFOpenError);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_EQ(bitmap.ScanLine(1)[0], 0x77) << "the pixels stay";
}

TEST(LoadPng, UndecodableFileLeavesTheBitmapAsItWas) {
    Bytes truncated = Build({4, 4, 8, 6, Bytes(64, 9), {}, {}});
    // Cutting the file in half keeps a valid start, so the failure comes from decoding, not from
    // recognising the format.
    truncated.resize(truncated.size() / 2);
    const std::string path = TempFile("vantor-cut.png", truncated);
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    bitmap.SetSize(1, 1);
    bitmap.ScanLine(0)[0] = 0x42;
    // An undecodable file raises nothing here. The bitmap keeps its 1 x 1 size and its marker
    // byte.
    LoadPng(path, bitmap);
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.ScanLine(0)[0], 0x42);
    TFileStream stream(path);
    // The manager's own Read reports the same failure by returning false.
    EXPECT_FALSE(PngManager::Instance().Read(stream, bitmap));
    DeleteFileA(path.c_str());
}

// A skin image the program needs names its file when it does not decode or has another size.
TEST(LoadSkinPng, DamagedOrWronglySizedImagesRaiseTheSkinErrorNamingTheFile) {
    // The truncated file must raise a skin error that names the file. The 8 x 8 file is the good
    // image for the size checks below.
    Bytes truncated = Build({4, 4, 8, 6, Bytes(64, 9), {}, {}});
    truncated.resize(truncated.size() / 2);
    const std::string cut = TempFile("vantor-skin-cut.png", truncated);
    const std::string good = TempFile("vantor-skin-8x8.png", Build({8, 8, 8, 6, Bytes(256, 9), {}, {}}));
    TBitmap bitmap;
    try {
        LoadSkinPng(cut, bitmap);
        ADD_FAILURE() << "no error for an undecodable image";
    } catch (const ESkinImageError& e) {
        // The message quotes the full path given to LoadSkinPng.
        EXPECT_EQ(std::string(e.what()), "The image \"" + cut + "\" cannot be read");
    }
    LoadSkinPng(good, bitmap);
    ASSERT_EQ(bitmap.Width(), 8);
    // In each row, exact demands equal dimensions, while false only demands at least that size.
    // fits says whether the 8 x 8 image passes, and says is the message tail expected when it does
    // not.
    const struct {
        int width, height;
        bool exact, fits;
        const char* says;
    } sizes[] = {
        {8, 8, true, true, ""},          {8, 8, false, true, ""},
        {4, 4, false, true, ""},         {4, 4, true, false, "is 8 x 8 pixels; it must be 4 x 4"},
        {263, 281, false, false, "is 8 x 8 pixels; it must be at least 263 x 281"},
        {8, 9, false, false, "is 8 x 8 pixels; it must be at least 8 x 9"},
    };
    for (const auto& size : sizes) {
        try {
            // When the size fits, no exception is raised and the row must say it fits.
            RequireImageSize(good, bitmap, size.width, size.height, size.exact);
            EXPECT_TRUE(size.fits) << size.says;
        } catch (const ESkinImageError& e) {
            EXPECT_FALSE(size.fits);
            // The message is the quoted path followed by the row's tail, for example "is 8 x 8
            // pixels; it must be 4 x 4".
            EXPECT_EQ(std::string(e.what()), "The image \"" + good + "\" " + size.says);
        }
    }
    DeleteFileA(cut.c_str());
    DeleteFileA(good.c_str());
}

// The size is read from the file's first bytes: what only the decode would find wrong passes, what
// does not begin as a PNG file names it, a missing file raises the open error.
TEST(ReadSkinPngSize, TakesTheHeaderSizeOrNamesTheFileThatDoesNotBeginAsAPng) {
    // Forty bytes keep the 8-byte signature and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC = 33 bytes). The size is still there, and only the image data is lost.
    Bytes cutInData = Build({7, 5, 8, 6, Bytes(140, 9), {}, {}});
    cutInData.resize(40);
    Bytes zeroWidth = Build({7, 5, 8, 6, Bytes(140, 9), {}, {}});
    // Bytes 16 to 19 are the big-endian IHDR width field, which follows the signature, the chunk
    // length and the chunk type.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    Bytes wideAsNoScreen = Build({7, 5, 8, 6, Bytes(140, 9), {}, {}});
    wideAsNoScreen[17] = 0x50;  // 0x500007 pixels
    Bytes noSignature = Build({7, 5, 8, 6, Bytes(140, 9), {}, {}});
    // Byte 1 of the signature is replaced, so the file no longer begins as a PNG.
    noSignature[1] = 'Q';
    const std::string text = "not a PNG at all, not at all";
    const struct {
        const char* name;
        Bytes bytes;
        bool readable;
    } cases[] = {
        {"whole", Build({7, 5, 8, 6, Bytes(140, 9), {}, {}}), true},
        {"cut-in-data", cutInData, true},
        {"cut-in-header", Bytes(cutInData.begin(), cutInData.begin() + 23), false},
        {"zero-width", zeroWidth, false},
        {"too-wide", wideAsNoScreen, false},
        {"no-signature", noSignature, false},
        {"text", Bytes(text.begin(), text.end()), false},
    };
    // Each case is written to its own file, named after the case.
    for (const auto& c : cases) {
        const std::string path = TempFile(std::string("vantor-size-") + c.name + ".png", c.bytes);
        try {
            const ImageSize size = ReadSkinPngSize(path);
            EXPECT_TRUE(c.readable) << c.name;
            EXPECT_EQ(size.width, 7) << c.name;
            EXPECT_EQ(size.height, 5) << c.name;
        } catch (const ESkinImageError& e) {
            EXPECT_FALSE(c.readable) << c.name;
            EXPECT_EQ(std::string(e.what()), "The image \"" + path + "\" cannot be read");
        }
        DeleteFileA(path.c_str());
    }
    // A missing file raises the open error, not the skin error.
    EXPECT_THROW(ReadSkinPngSize("C:\\no\\such\\file.png"), EFOpenError);
}

namespace {

// A worker thread writes ok while it runs. The main thread reads it only after every thread has
// finished.
struct Job {
    std::string path;
    uint8_t value;
    bool ok;
};

// The file is loaded up to 20 times, stopping at the first wrong result. Byte 63*4 of row 63 is
// the blue byte of the last pixel, which must equal the job's fill value.
DWORD WINAPI LoadRepeatedly(void* context) {
    auto* job = static_cast<Job*>(context);
    job->ok = true;
    for (int i = 0; i < 20 && job->ok; ++i) {
        TBitmap bitmap;
        LoadPng(job->path, bitmap);
        job->ok = bitmap.Width() == 64 && bitmap.Height() == 64 && bitmap.ScanLine(63)[63 * 4] == job->value;
    }
    return 0;
}

}  // namespace

TEST(LoadPng, ThreadsDecodeDifferentFilesAtOnce) {
    PngManager::Instance();  // created on the main thread first, as at program start
    std::vector<Job> jobs;
    // Each of the four 64 x 64 RGB files is filled with its own value (1 to 4). If one thread's
    // result ended up in another's bitmap, the blue byte would be wrong.
    for (uint8_t v = 1; v <= 4; ++v) jobs.push_back({TempFile("vantor-thread" + std::to_string(v) + ".png", Build({64, 64, 8, 2, Bytes(64 * 64 * 3, v), {}, {}})), v, false});
    std::vector<HANDLE> threads;
    for (Job& job : jobs) threads.push_back(CreateThread(nullptr, 0, LoadRepeatedly, &job, 0, nullptr));
    // This waits for all threads before any job's ok is read.
    WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE h : threads) CloseHandle(h);
    for (const Job& job : jobs) {
        EXPECT_TRUE(job.ok) << job.path;
        DeleteFileA(job.path.c_str());
    }
}

namespace {

// This overwrites vantor-cached.png with a 1 x 1 (9,9,9,255) image and loads it on this thread,
// outside the main thread's cache.
DWORD WINAPI LoadOnOtherThread(void* bitmap) {
    LoadPng(TempFile("vantor-cached.png", Build({1, 1, 8, 6, {9, 9, 9, 255}, {}, {}})), *static_cast<TBitmap*>(bitmap));
    return 0;
}

}  // namespace

// While the cache lasts, a path decoded once is copied from the first decode: the file changed
// since is not read again, a file that did not decode is, and other threads read their files.
TEST(PngLoadCache, LoadsOfOnePathCopyTheFirstDecodeUntilItEnds) {
    // The file is 2 x 1 RGBA. The second file holds only four bytes, so it cannot decode.
    const std::string path = TempFile("vantor-cached.png", Build({2, 1, 8, 6, {1, 2, 3, 4, 5, 6, 7, 0}, {}, {}}));
    const std::string cut = TempFile("vantor-cached-cut.png", Bytes{0x89, 'P', 'N', 'G'});
    TBitmap first, again, cutFirst, cutAgain, otherThread, after;
    {
        // The cache lasts for this block. While it is alive, Current points to it.
        const PngLoadCache cache;
        EXPECT_EQ(PngLoadCache::Current(), &cache);
        LoadPng(path, first);
        LoadPng(cut, cutFirst);
        // Both files change after their first loads. The cached path must keep giving the old
        // pixels, while the undecoded path is read again and now succeeds.
        TempFile("vantor-cached.png", Build({1, 1, 8, 6, {9, 9, 9, 255}, {}, {}}));
        TempFile("vantor-cached-cut.png", Build({1, 1, 8, 6, {8, 8, 8, 255}, {}, {}}));
        // The bitmap is pre-sized to 5 x 5, which shows that a cached copy replaces both its size
        // and its pixels.
        again.SetSize(5, 5);
        LoadPng(path, again);
        LoadPng(cut, cutAgain);
        HANDLE thread = CreateThread(nullptr, 0, LoadOnOtherThread, &otherThread, 0, nullptr);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    // When the cache goes out of scope, Current returns to null, and later loads read the file
    // again.
    EXPECT_EQ(PngLoadCache::Current(), nullptr);
    LoadPng(path, after);
    ASSERT_EQ(again.Width(), 2);
    ASSERT_EQ(again.Height(), 1);
    EXPECT_EQ(again.PixelFormat(), TPixelFormat::pf32bit);
    for (int x = 0; x < 2; ++x) EXPECT_EQ(Bytes32(again, x, 0), Bytes32(first, x, 0)) << x;
    // The first decode's pixel (1,2,3,4) comes out as (3,2,1,4).
    EXPECT_EQ(Bytes32(again, 0, 0), (std::vector<uint8_t>{3, 2, 1, 4}));
    EXPECT_TRUE(cutFirst.Empty()) << "a file that does not decode is not kept";
    // Because the cut file was not cached, the second load read the new 1 x 1 image.
    EXPECT_EQ(Bytes32(cutAgain, 0, 0), (std::vector<uint8_t>{8, 8, 8, 255}));
    EXPECT_EQ(Bytes32(otherThread, 0, 0), (std::vector<uint8_t>{9, 9, 9, 255}));
    ASSERT_EQ(after.Width(), 1);
    // After the cache ends, the same path gives the rewritten 1 x 1 image.
    EXPECT_EQ(Bytes32(after, 0, 0), (std::vector<uint8_t>{9, 9, 9, 255}));
    DeleteFileA(path.c_str());
    DeleteFileA(cut.c_str());
}

namespace {

// The write callback appends every byte it is given and reports all of them as written.
int AppendBytes(void* context, const void* buffer, int count) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + count);
    return count;
}

struct MemoryStream {
    const Bytes* bytes;
    size_t pos;
};

// The read callback copies at most what remains and returns the count. At the end of the data, it
// returns 0.
int ReadBytes(void* context, void* buffer, int count) {
    auto* s = static_cast<MemoryStream*>(context);
    const size_t n = std::min(static_cast<size_t>(count), s->bytes->size() - s->pos);
    memcpy(buffer, s->bytes->data() + s->pos, n);
    s->pos += n;
    return static_cast<int>(n);
}

}  // namespace

// Every export of the library, called the way another client would.
TEST(Imgrw, AllFourExportsRoundTrip) {
    HMODULE module = LoadLibraryA("imgrw.dll");
    ASSERT_NE(module, nullptr);
    auto allocate = ProcAddress<AllocatePngDataFunction>(module, "AllocatePngData");
    auto write = ProcAddress<WritePngExFunction>(module, "WritePngEx");
    auto read = ProcAddress<ReadPngExFunction>(module, "ReadPngEx");
    auto release = ProcAddress<FreePngDataFunction>(module, "FreePngData");
    ASSERT_TRUE(allocate && write && read && release);

    PngRecord record = {};
    // AllocatePngData returns 1 on success and sets up rows for a 2 x 1 RGBA image.
    ASSERT_EQ(allocate(&record, 2, 1, kPngColorTypeRgba), 1);
    const uint8_t pixels[] = {255, 0, 0, 128, 1, 2, 3, 4};
    // Row 0 takes the 8 bytes of both pixels.
    memcpy(record.Rows[0], pixels, sizeof pixels);
    Bytes png;
    EXPECT_EQ(write(&record, AppendBytes, &png), 1);
    release(&record);
    // FreePngData sets Rows back to null, so the record can be filled again by the read below.
    EXPECT_EQ(record.Rows, nullptr);

    MemoryStream stream{&png, 0};
    // The record written above is read back from memory, and its colour type and row bytes must
    // round-trip unchanged.
    ASSERT_EQ(read(&record, ReadBytes, &stream), 1);
    EXPECT_EQ(record.ColorType, kPngColorTypeRgba);
    EXPECT_EQ(memcmp(record.Rows[0], pixels, sizeof pixels), 0);
    release(&record);
    // A 20000-pixel-wide allocation is refused with 0.
    EXPECT_EQ(allocate(&record, 20000, 1, kPngColorTypeRgb), 0);
    FreeLibrary(module);
}
