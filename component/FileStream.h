#pragma once
// A read-only file stream. Opening a file that cannot be opened raises EFOpenError, which
// reaches the caller of whatever loads from it.
#include "component/Errors.h"
#include "component/Handles.h"

#include <string>

class EFOpenError : public EComponentError {
public:
    using EComponentError::EComponentError;
};

class TFileStream {
public:
    // Throws EFOpenError.
    explicit TFileStream(const std::string& path);
    // Reads up to `count` bytes; returns the number read, 0 at the end or on an error.
    int Read(void* buffer, int count);

private:
    UniqueHandle m_file;
};
