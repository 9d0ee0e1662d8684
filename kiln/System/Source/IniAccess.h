#pragma once
// Reads strings from an INI file through the system's profile functions, with a buffer that
// doubles until the value fits. It never writes keys; closing only flushes the system's cache.
#include <cstdint>
#include <memory>
#include <string>

namespace kiln {

class IniAccessor {
public:
    IniAccessor() = default;
    ~IniAccessor() { Close(); }
    IniAccessor(const IniAccessor&) = delete;
    IniAccessor& operator=(const IniAccessor&) = delete;

    bool IsOpen() const { return m_buffer != nullptr; }
    // The file is not touched, so a missing file opens too.
    bool Open(const std::string& path);
    // The value, or `defaultText` when the file, section or key is missing. Without a key the
    // section's key names come back, each followed by a zero character.
    void ReadString(const char* section, const char* key, const char* defaultText, std::string& out);
    void Close();
    std::uint32_t BufferSize() const { return m_size; }

private:
    std::string m_path;
    std::unique_ptr<char[]> m_buffer;
    std::uint32_t m_size = 0;
};

}  // namespace kiln
