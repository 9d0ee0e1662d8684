#pragma once
// Profile files in the machine's shared profile folder.
#include <cstdint>
#include <string>

#include "oc/ClOcItemValue.h"
#include "oc/ClOcProfileFormat.h"

class ClOcItemProfile {
public:
    // False when the file cannot be read whole, without others writing to it, may be changed by
    // others than its owner, SYSTEM and the Administrators, or is not a whole profile (see
    // Fault); the list is then empty.
    bool Load(const std::string& path);
    ProfileFault Fault() const { return m_fault; }
    uint32_t Version() const { return m_version; }
    uint32_t Count() const { return uint32_t(m_items.size()); }
    tagClOcItemValue At(uint32_t position) const;
    const ClOcItemValueList& Items() const { return m_items; }

private:
    ProfileFault m_fault = ProfileFault::Unreadable;
    uint32_t m_version = 0;
    ClOcItemValueList m_items;
};

// The pairs of the profile at `path` when it is whole and made for this board: every pair a
// visible item of the overclocking group with an index within its choices. Otherwise the fault,
// and nothing of the file may be applied.
ProfileFault LoadBoardProfile(const std::string& path, ClOcItemValueList& items);

// The common application-data folder + "VELD OC Profiles\", created if missing with the access
// list of MakeProfileFolder.
std::string ProfileFolder();

// Replaces the file only once the new one is complete. It gets the folder's inherited security
// (in the shared folder: its writer owns it, others may only read it): a file that every user may
// change would let one user plant the voltages that another user's program applies.
bool WriteProfileFile(const std::string& path, const ClOcItemValueList& items);
