/*
 * Reads INI values through GetPrivateProfileStringA into a buffer that Open allocates with 128
 * characters. ReadString doubles the buffer and retries until the result fits.
 */
#include "kiln/System/Source/IniAccess.h"

#include "kiln/KilnAssert.h"

#include <windows.h>

#include <new>

namespace kiln {

bool IniAccessor::Open(const std::string& path) {
    KILN_ASSERT(!IsOpen());
    try {
        m_size = 128;
        m_buffer = std::make_unique<char[]>(m_size);
        m_path = path;
        return true;
    } catch (const std::bad_alloc&) {
        Close();
        return false;
    }
}

void IniAccessor::ReadString(const char* section, const char* key, const char* defaultText, std::string& out) {
    // The list forms end in two zero characters, a single value in one.
    const DWORD terminators = section != nullptr && key != nullptr ? 1 : 2;
    for (;;) {
        const DWORD length = GetPrivateProfileStringA(section, key, defaultText, m_buffer.get(), m_size, m_path.c_str());
        // A truncated result comes back as the size minus the terminators, so only a shorter one
        // is complete: with 128, a value longer than 126 characters returns 127, 127 + 1 is not
        // below 128, and the size doubles to 256.
        if (length + terminators < m_size) {
            out.assign(m_buffer.get(), terminators == 1 ? std::char_traits<char>::length(m_buffer.get()) : length);
            return;
        }
        m_size *= 2;
        m_buffer = std::make_unique<char[]>(m_size);
    }
}

void IniAccessor::Close() {
    if (!m_path.empty()) WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
    m_path.clear();
    m_buffer.reset();
    m_size = 0;
}

}  // namespace kiln
