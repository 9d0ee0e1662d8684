/*
 * Builds and walks the virtual board's package blocks. PackageBuilder collects elements behind a
 * 12-byte placeholder, so each element's recorded offset is already its position in the final
 * block; Bytes() then writes the real header in front. The navigation functions keep no state
 * between calls: NextElement finds the block start from the element's own offset word, and
 * CheckedElement checks every element against the header's size before it is handed out.
 */
#include "sim/AcpiPackage.h"

#include <cstring>

namespace acpipkg {
namespace {

// The package's words are little-endian whatever the host's byte order.
uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

void AppendWord(std::vector<uint8_t>& out, uint32_t v) {
    // Lowest byte first, the order Word reads back.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

constexpr uint32_t kMagic = 0x474B5056;  // "VPKG"
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kElementHeader = 8;

// Usable size of a block: its claimed size, or 0 when the header is not ours.
uint32_t BlockSize(const uint8_t* block) {
    if (Word(block) != kMagic) return 0;
    const uint32_t size = Word(block + 4);
    return size >= kHeaderSize && size <= kPackageMax ? size : 0;
}

// The element at `offset` of a block of `size` bytes, or null when it does not fit.
const uint8_t* CheckedElement(const uint8_t* block, uint32_t size, uint32_t offset) {
    // offset > size is tested before size - offset, so the unsigned subtraction cannot wrap.
    if (offset % 4 != 0 || offset < kHeaderSize || offset > size || size - offset < kElementHeader) return nullptr;
    const uint8_t* element = block + offset;
    const uint32_t area = Word(element + 4);
    // The self-offset is what lets NextElement find the block start from an element alone.
    if (Word(element) != offset || area < 4 || area % 4 != 0) return nullptr;
    // This cannot wrap, because the first test left at least eight bytes past offset. For example,
    // size 28 and offset 12 allow an area of at most 8 bytes.
    if (area > size - offset - kElementHeader) return nullptr;
    if (element[kElementHeader + area - 1] != 0) return nullptr;
    return element;
}

}  // namespace

PackageBuilder::PackageBuilder() { m_bytes.resize(kHeaderSize); }

void PackageBuilder::AddInt(uint32_t value) {
    // The area is eight bytes rather than four, so its last byte is zero whatever the value's top
    // byte is.
    const uint8_t area[8] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24), 0, 0, 0, 0};
    AddArea(area, sizeof area);
}

void PackageBuilder::AddString(std::string_view text) {
    std::vector<uint8_t> area(text.begin(), text.end());
    // Rounds up past the text so that at least one zero byte ends it: 3 bytes become 4, 4 become
    // 8, and an empty text becomes 4.
    area.resize((text.size() / 4 + 1) * 4, 0);
    AddArea(area.data(), area.size());
}

void PackageBuilder::AddArea(const uint8_t* data, size_t size) {
    std::vector<uint8_t> header;
    AppendWord(header, uint32_t(m_bytes.size()));
    AppendWord(header, uint32_t(size));
    m_bytes.insert(m_bytes.end(), header.begin(), header.end());
    m_bytes.insert(m_bytes.end(), data, data + size);
    ++m_count;
}

std::vector<uint8_t> PackageBuilder::Bytes() const {
    if (m_bytes.size() > kPackageMax) return {};
    std::vector<uint8_t> out;
    AppendWord(out, kMagic);
    AppendWord(out, uint32_t(m_bytes.size()));
    AppendWord(out, m_count);
    // Drops the placeholder, whose place the real header takes.
    out.insert(out.end(), m_bytes.begin() + kHeaderSize, m_bytes.end());
    return out;
}

const void* FirstElement(const void* package) {
    if (!package) return nullptr;
    const auto* block = static_cast<const uint8_t*>(package);
    const uint32_t size = BlockSize(block);
    if (size == 0 || Word(block + 8) == 0) return nullptr;
    return CheckedElement(block, size, kHeaderSize);
}

uint32_t ElementCount(const void* package) {
    if (!package) return 0;
    const auto* block = static_cast<const uint8_t*>(package);
    const uint32_t claimed = BlockSize(block) ? Word(block + 8) : 0;
    uint32_t count = 0;
    // Stops at the claimed count or at the first element that fails its check, whichever comes
    // first.
    for (const void* e = FirstElement(package); e && count < claimed; e = NextElement(e)) ++count;
    return count;
}

// An element handed out by this unit was checked, so its offset leads back to a checked header.
const void* NextElement(const void* element) {
    if (!element) return nullptr;
    const auto* e = static_cast<const uint8_t*>(element);
    const uint32_t offset = Word(e);
    const uint8_t* block = e - offset;
    // Computed in 64 bits so that a large area size cannot wrap around to an offset inside the
    // block.
    const uint64_t next = uint64_t(offset) + kElementHeader + Word(e + 4);
    const uint32_t size = BlockSize(block);
    // A next offset equal to size is the normal end after the last element.
    if (next >= size) return nullptr;
    return CheckedElement(block, size, uint32_t(next));
}

const void* ElementData(const void* element) {
    return element ? static_cast<const uint8_t*>(element) + kElementHeader : nullptr;
}

uint32_t DataAsInt(const void* data) {
    return data ? Word(static_cast<const uint8_t*>(data)) : 0;
}

const char* DataAsText(const void* data) {
    return data ? static_cast<const char*>(data) : "";
}

}  // namespace acpipkg
