#pragma once
// One request-reply exchange with a named pipe server, and the debugger-output log that the pipe
// code writes its failures to.
#include <windows.h>

namespace kiln {

// printf-style text to the debugger output: at most 4093 characters, trailing white space
// removed, "\r\n" appended.
void DebugLog(const char* format, ...);

template <typename char_t>
class BasicNamedPipe;

template <>
class BasicNamedPipe<char> {
public:
    BasicNamedPipe() = default;
    ~BasicNamedPipe() { Close(); }
    BasicNamedPipe(const BasicNamedPipe&) = delete;
    BasicNamedPipe& operator=(const BasicNamedPipe&) = delete;

    // True when there was nothing to close.
    bool Close();

    // Connects to "\\host\PIPE\name", writes the request, reads one reply message and
    // disconnects, all within `timeout` ms (INFINITE: no limit) and until `cancel` (an event, or
    // null) is signalled: a wait for a free instance, the write and the read each end then, and
    // the pipe is closed. The server may identify the caller but never act with its rights.
    // False on failure with the system's error code kept for GetLastError (ERROR_SEM_TIMEOUT
    // when the time ran out, ERROR_OPERATION_ABORTED when cancelled); a reply longer than the
    // buffer fills it and fails with ERROR_MORE_DATA.
    static bool Call(const char* host, const char* name, const void* request, DWORD requestSize, void* reply,
                     DWORD replySize, DWORD* bytesRead, DWORD timeout, HANDLE cancel = nullptr);

private:
    class Deadline;

    bool Exchange(const char* path, const void* request, DWORD requestSize, void* reply, DWORD replySize,
                  DWORD* bytesRead, const Deadline& deadline, HANDLE cancel);
    bool Connect(const char* path, const Deadline& deadline, HANDLE cancel);
    bool Finish(OVERLAPPED& overlapped, BOOL started, DWORD* transferred, const Deadline& deadline, HANDLE cancel);

    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

}  // namespace kiln
