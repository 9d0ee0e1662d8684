#pragma once
// Owner of one open registry key with typed reads and writes. Failures are false results;
// opening an accessor twice is a programming error and stops the program.
#include <windows.h>

#include <memory>
#include <string>

namespace kiln {

namespace detail {

// A buffer as long as the longest sub-key name (or value name) of a key, plus 1.
template <bool SubKeys>
class RegNameBuffer {
public:
    explicit RegNameBuffer(HKEY key);
    RegNameBuffer(const RegNameBuffer&) = delete;
    RegNameBuffer& operator=(const RegNameBuffer&) = delete;

private:
    HKEY m_key;
    std::unique_ptr<char[]> m_buffer;
    DWORD m_length = 0;
};

class RegValueBase : public RegNameBuffer<false> {
public:
    using RegNameBuffer::RegNameBuffer;
};

}  // namespace detail

class RegSubKeyBase : public detail::RegNameBuffer<true> {
public:
    using RegNameBuffer::RegNameBuffer;
};

class RegAccessor {
public:
    RegAccessor() = default;
    ~RegAccessor() { Close(); }
    RegAccessor(const RegAccessor&) = delete;
    RegAccessor& operator=(const RegAccessor&) = delete;

    // With the rights the caller needs: KEY_READ to read, KEY_SET_VALUE to write or delete, so
    // that a key that lets the user read but not write still reads.
    bool Open(HKEY root, const std::string& path, bool create, REGSAM access);
    bool Attach(HKEY key);
    void Close();
    bool IsOpen() const { return m_subKeys != nullptr; }

    // Only a REG_DWORD of exactly 4 bytes; `value` is left alone otherwise.
    bool ReadDword(const char* name, DWORD& value) const;
    bool WriteDword(const char* name, DWORD value) const;
    // Only string types; the first string of a multi-string, expandable strings unexpanded.
    bool ReadString(const char* name, std::string& value) const;
    bool WriteString(const char* name, const std::string& value) const;
    // True also when there was no such value.
    bool DeleteValue(const char* name) const;

private:
    HKEY m_key = nullptr;
    bool m_ownsKey = false;
    std::unique_ptr<RegSubKeyBase> m_subKeys;
    std::unique_ptr<detail::RegValueBase> m_values;
};

}  // namespace kiln
