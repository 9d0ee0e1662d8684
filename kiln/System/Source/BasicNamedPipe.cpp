#include "kiln/System/Source/BasicNamedPipe.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kiln {

void DebugLog(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, 4094, format, args);
    va_end(args);
    if (length < 0) return;
    if (length > 4093) length = 4093;
    while (length > 0 && (text[length - 1] == ' ' || (text[length - 1] >= '\t' && text[length - 1] <= '\r'))) --length;
    text[length] = '\r';
    text[length + 1] = '\n';
    text[length + 2] = '\0';
    OutputDebugStringA(text);
}

bool BasicNamedPipe<char>::Close() {
    if (m_handle == INVALID_HANDLE_VALUE) return true;
    const bool closed = CloseHandle(m_handle) != FALSE;
    if (!closed) DebugLog("[BasicNamedPipe::Close] failed! GetLastError returned %d", int(GetLastError()));
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}

bool BasicNamedPipe<char>::Call(const char* host, const char* name, const void* request, DWORD requestSize, void* reply,
                                DWORD replySize, DWORD* bytesRead, DWORD timeout) {
    const std::string path = std::string("\\\\") + host + "\\PIPE\\" + name;
    BasicNamedPipe<char> pipe;
    const bool done = pipe.Exchange(path.c_str(), request, requestSize, reply, replySize, bytesRead, timeout);
    const DWORD error = GetLastError();
    pipe.Close();
    SetLastError(error);
    return done;
}

bool BasicNamedPipe<char>::Exchange(const char* path, const void* request, DWORD requestSize, void* reply,
                                    DWORD replySize, DWORD* bytesRead, DWORD timeout) {
    for (;;) {
        m_handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (m_handle != INVALID_HANDLE_VALUE) break;
        if (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeA(path, timeout)) return false;
    }
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(m_handle, &mode, nullptr, nullptr)) return false;
    return TransactNamedPipe(m_handle, const_cast<void*>(request), requestSize, reply, replySize, bytesRead, nullptr) !=
           FALSE;
}

}  // namespace kiln
