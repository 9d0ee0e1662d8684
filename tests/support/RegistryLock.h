#pragma once
// A registry key that lets everyone read it but nobody change it, as a policy leaves the Run key:
// its access list for the life of the object (Wine's registry enforces it), then the old one back.
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

class RegistryWriteLock {
public:
    RegistryWriteLock(HKEY root, const std::string& path) {
        HKEY key = nullptr;
        RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr, &key, nullptr);
        m_key = key;
        DWORD size = 0;
        RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
        m_old.resize(size);
        if (size == 0 || RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_old.data(), &size) != ERROR_SUCCESS) return;
        PSECURITY_DESCRIPTOR locked = nullptr;
        // Setting values and making sub-keys denied to everyone; reading allowed.
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x6;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &locked, nullptr)) return;
        m_locked = RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, locked) == ERROR_SUCCESS;
        LocalFree(locked);
    }
    ~RegistryWriteLock() {
        if (m_locked) RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_old.data());
        if (m_key) RegCloseKey(m_key);
    }
    RegistryWriteLock(const RegistryWriteLock&) = delete;
    RegistryWriteLock& operator=(const RegistryWriteLock&) = delete;

    bool Locked() const { return m_locked; }

private:
    HKEY m_key = nullptr;
    std::vector<BYTE> m_old;
    bool m_locked = false;
};
