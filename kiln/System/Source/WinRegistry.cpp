/*
 * Wraps one registry key in RegAccessor. Open opens the key, or creates it, and owns the handle,
 * while Attach adopts a handle that its caller keeps closing. Both build the sub-key and
 * value-name buffers whose presence IsOpen tests, and Close drops them, closing the key only when
 * it is owned. The typed reads check the stored type and size before they touch the caller's
 * variable, and the writes and the delete turn the Win32 status into a boolean.
 */
#include "kiln/System/Source/WinRegistry.h"

#include "kiln/KilnAssert.h"

namespace kiln {

namespace {

// Longest name + 1 from RegQueryInfoKeyA; 0 when the key cannot be queried.
DWORD NameBufferLength(HKEY key, bool subKeys) {
    DWORD count = 0, longest = 0;
    // The sub-key form fills the sub-key count and the longest sub-key name; the other form fills
    // the value count and the longest value name.
    const LONG status = subKeys ? RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr)
                                : RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                                   &longest, nullptr, nullptr, nullptr);
    // The reported length leaves out the terminator, so a longest name of 11 characters gives 12.
    return status == ERROR_SUCCESS ? longest + 1 : 0;
}

std::unique_ptr<char[]> NameBuffer(DWORD length) {
    return length > 0 ? std::make_unique<char[]>(length) : nullptr;
}

}  // namespace

template <bool SubKeys>
detail::RegNameBuffer<SubKeys>::RegNameBuffer(HKEY key) : m_key(key), m_length(NameBufferLength(key, SubKeys)) {
    m_buffer = NameBuffer(m_length);
}

// The constructor is defined only in this file, so both forms, the ones RegSubKeyBase and
// RegValueBase derive from, are instantiated here.
template class detail::RegNameBuffer<true>;
template class detail::RegNameBuffer<false>;

bool RegAccessor::Open(HKEY root, const std::string& path, bool create, REGSAM access) {
    KILN_ASSERT(!IsOpen());
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG status = create ? RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                 nullptr, &key, &disposition)
                               : RegOpenKeyExA(root, path.c_str(), 0, access, &key);
    if (status != ERROR_SUCCESS) return false;
    const bool attached = Attach(key);
    // Set after Attach, which does not take ownership, so that Close calls RegCloseKey for keys
    // this method opened.
    m_ownsKey = true;
    return attached;
}

bool RegAccessor::Attach(HKEY key) {
    KILN_ASSERT(!IsOpen());
    m_key = key;
    m_values = std::make_unique<detail::RegValueBase>(key);
    m_subKeys = std::make_unique<RegSubKeyBase>(key);
    return true;
}

void RegAccessor::Close() {
    // Attached keys are left for their owner to close; a second Close finds nothing owned and only
    // resets empty pointers.
    if (m_ownsKey) {
        RegCloseKey(m_key);
        m_ownsKey = false;
    }
    m_values.reset();
    m_subKeys.reset();
}

bool RegAccessor::ReadDword(const char* name, DWORD& value) const {
    DWORD type = 0;
    DWORD read = 0;
    DWORD size = sizeof read;
    const LONG status = RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    // A REG_DWORD whose data is not exactly four bytes is refused as well, so a short value never
    // yields a partly filled number.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof read) return false;
    value = read;
    return true;
}

bool RegAccessor::WriteDword(const char* name, DWORD value) const {
    return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

bool RegAccessor::ReadString(const char* name, std::string& value) const {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return false;
    // One byte past the reported size holds a terminator, since string data may be stored without
    // one.
    auto buffer = std::make_unique<char[]>(size + 1);
    buffer[size] = '\0';
    if (RegQueryValueExA(m_key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.get()), &size) != ERROR_SUCCESS)
        return false;
    // Copying stops at the first NUL, which is how a multi-string yields only its first string.
    value = buffer.get();
    return true;
}

bool RegAccessor::WriteString(const char* name, const std::string& value) const {
    return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool RegAccessor::DeleteValue(const char* name) const {
    const LONG status = RegDeleteValueA(m_key, name);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace kiln
