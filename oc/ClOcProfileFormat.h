#pragma once
// The .oc profile file: "VDOC", version, count N, then N item/value records, little-endian.
// Free of Windows: the file reader and writer hand their bytes to these functions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "oc/ClOcItemValue.h"

constexpr uint32_t kProfileVersion = 1;

class ProfileSource {
public:
    virtual ~ProfileSource() = default;
    // Up to `size` bytes; fewer only at the end of the data.
    virtual size_t Read(void* buffer, size_t size) = 0;
};

class MemoryProfileSource : public ProfileSource {
public:
    MemoryProfileSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t Read(void* buffer, size_t size) override;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// False on a short header or a version above kProfileVersion (`version` holds what was read).
// The magic is not compared. Records are read as far as they are whole, never more than the
// count names, and memory grows with the records found, not with the count.
bool ReadProfile(ProfileSource& source, uint32_t& version, ClOcItemValueList& items);

std::vector<uint8_t> EncodeProfile(const ClOcItemValueList& items);
