#pragma once
// Writes PNG files of every colour type and bit depth from raw samples, with stored (uncompressed)
// deflate blocks, so that the decoder is tested on kinds no encoder at hand produces.
#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<std::uint8_t>;

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PutBig32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void Chunk(Bytes& out, const char* type, const Bytes& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(body.data(), body.size()));
}

inline Bytes ZlibStored(const Bytes& raw) {
    Bytes out{0x78, 0x01};
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        out.push_back(pos + n == raw.size() ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

// A test image as raw samples, and the header fields that say how to read them.
struct TestImage {
    std::uint32_t width, height;
    std::uint8_t depth, colourType;
    Bytes scanlines;     // packed samples of each row, without the filter byte
    Bytes palette;       // PLTE contents, for colour type 3
    Bytes transparency;  // tRNS contents, if any
};

inline Bytes Build(const TestImage& s) {
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    PutBig32(ihdr, s.width);
    PutBig32(ihdr, s.height);
    ihdr.insert(ihdr.end(), {s.depth, s.colourType, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    if (!s.palette.empty()) Chunk(png, "PLTE", s.palette);
    if (!s.transparency.empty()) Chunk(png, "tRNS", s.transparency);
    const std::size_t rowBytes = s.height ? s.scanlines.size() / s.height : 0;
    Bytes raw;
    for (std::uint32_t y = 0; y < s.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), s.scanlines.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                   s.scanlines.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    }
    Chunk(png, "IDAT", ZlibStored(raw));
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace pngtest
