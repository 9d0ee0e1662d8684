/*
 * Opens an existing file read-only, letting other readers share it, and passes back the byte
 * counts that ReadFile reports.
 */
#include "component/FileStream.h"

TFileStream::TFileStream(const std::string& path)
    : m_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)) {
    // A failed CreateFileA gives INVALID_HANDLE_VALUE, which UniqueHandle counts as no handle, so
    // this test catches it.
    if (!m_file) throw EFOpenError("Cannot open file \"" + path + "\"");
}

int TFileStream::Read(void* buffer, int count) {
    DWORD read = 0;
    if (count <= 0 || !ReadFile(m_file.get(), buffer, static_cast<DWORD>(count), &read, nullptr)) return 0;
    return static_cast<int>(read);
}
