#pragma once
// Profile files in the machine's shared profile folder.
#include <cstdint>
#include <string>

#include "oc/ClOcItemValue.h"

class ClOcItemProfile {
public:
    // False when the file cannot be opened or its header is short or of a later version.
    bool Load(const std::string& path);
    uint32_t Version() const { return m_version; }
    uint32_t Count() const { return uint32_t(m_items.size()); }
    tagClOcItemValue At(uint32_t position) const;
    const ClOcItemValueList& Items() const { return m_items; }

private:
    uint32_t m_version = 0;
    ClOcItemValueList m_items;
};

// The common application-data folder + "VELD OC Profiles\", created if missing.
std::string ProfileFolder();

// Replaces the file. It gets the folder's inherited security: a file that every user may change
// would let one user plant the voltages that another user's program applies.
bool WriteProfileFile(const std::string& path, const ClOcItemValueList& items);
