#pragma once
// The virtual board's package encoding: a self-contained block of at most kPackageMax bytes.
//
//   header:  magic "VPKG", total size, claimed element count       (3 x uint32, little-endian)
//   element: offset of the element from the block start, area size (2 x uint32), then the area
//
// An area is a multiple of four bytes, at least four, and its last byte is zero, so its data can
// be read as a 32-bit integer or as a zero-terminated string without leaving the element.
// Navigation checks every element before handing it out and stops at the first one that does not
// fit, so even a damaged block is never read beyond its own bytes (capped at kPackageMax).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace acpipkg {

constexpr uint32_t kPackageMax = 4096;

// Builds a block; Bytes() is empty when the elements do not fit into kPackageMax bytes.
class PackageBuilder {
public:
    PackageBuilder();
    void AddInt(uint32_t value);
    void AddString(std::string_view text);
    std::vector<uint8_t> Bytes() const;

private:
    void AddArea(const uint8_t* data, size_t size);
    std::vector<uint8_t> m_bytes;
    uint32_t m_count = 0;
};

// Ordinals 6, 7, 10 and 9 of the ACPI interface; null in, null out.
const void* FirstElement(const void* package);
uint32_t ElementCount(const void* package);
const void* NextElement(const void* element);
const void* ElementData(const void* element);

// Reads element data the way callers of the interface do.
uint32_t DataAsInt(const void* data);
const char* DataAsText(const void* data);

}  // namespace acpipkg
