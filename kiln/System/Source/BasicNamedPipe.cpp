/*
 * Carries out one request-reply exchange with a named pipe server. Call builds the path and a
 * Deadline. Exchange then connects, switches the handle to message reads, and writes and reads
 * through overlapped I/O on a single event. Connect retries while every instance is busy, and
 * Finish waits on each operation against the same deadline and the optional cancel event. Call
 * closes the pipe itself and keeps the exchange's error code for GetLastError.
 */
#include "kiln/System/Source/BasicNamedPipe.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "component/Handles.h"

namespace kiln {

void DebugLog(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    // With 4094 bytes at most 4093 characters are written, but the return value is the untruncated
    // length, hence the clamp; the three bytes written from length onward then reach at most
    // text[4095].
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
    // The handle is forgotten even when CloseHandle fails, so a later Close or the destructor does
    // not try it again.
    m_handle = INVALID_HANDLE_VALUE;
    return closed;
}

// Milliseconds left of a time limit taken from the tick counter (its wrap is harmless).
class BasicNamedPipe<char>::Deadline {
public:
    explicit Deadline(DWORD timeout) : m_start(GetTickCount()), m_timeout(timeout) {}
    DWORD Remaining() const {
        if (m_timeout == INFINITE) return INFINITE;
        // Unsigned subtraction stays right across the counter's wrap: a start of 0xFFFFFF00 read
        // again at 0x100 gives 0x200.
        const DWORD spent = GetTickCount() - m_start;
        // For example, a 500 ms limit with 120 spent leaves 380; once 500 or more are spent the
        // result is 0, which Connect treats as expired and Finish as an immediate check.
        return spent < m_timeout ? m_timeout - spent : 0;
    }

private:
    DWORD m_start;
    DWORD m_timeout;
};

namespace {

// While every instance is busy the wait is taken in slices, so a cancel is seen in time.
constexpr DWORD kBusySliceMs = 100;

bool Cancelled(HANDLE cancel) { return cancel != nullptr && WaitForSingleObject(cancel, 0) == WAIT_OBJECT_0; }

}  // namespace

bool BasicNamedPipe<char>::Call(const char* host, const char* name, const void* request, DWORD requestSize, void* reply,
                                DWORD replySize, DWORD* bytesRead, DWORD timeout, HANDLE cancel) {
    const std::string path = std::string("\\\\") + host + "\\PIPE\\" + name;
    const Deadline deadline(timeout);
    BasicNamedPipe<char> pipe;
    const bool done = pipe.Exchange(path.c_str(), request, requestSize, reply, replySize, bytesRead, deadline, cancel);
    const DWORD error = GetLastError();
    pipe.Close();
    SetLastError(error);
    return done;
}

bool BasicNamedPipe<char>::Exchange(const char* path, const void* request, DWORD requestSize, void* reply,
                                    DWORD replySize, DWORD* bytesRead, const Deadline& deadline, HANDLE cancel) {
    *bytesRead = 0;
    if (!Connect(path, deadline, cancel)) return false;
    // In message mode a read returns one whole message, or fails with ERROR_MORE_DATA when the
    // reply buffer is smaller.
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!SetNamedPipeHandleState(m_handle, &mode, nullptr, nullptr)) return false;
    // A manual-reset event can serve both operations in turn, because WriteFile and ReadFile reset
    // it when they start an overlapped operation.
    UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event) return false;
    OVERLAPPED writing = {};
    writing.hEvent = event.get();
    DWORD written = 0;
    // The byte counts are taken from GetOverlappedResult in Finish, not from these calls.
    const BOOL writeStarted = WriteFile(m_handle, request, requestSize, nullptr, &writing);
    if (!Finish(writing, writeStarted, &written, deadline, cancel)) return false;
    OVERLAPPED reading = {};
    reading.hEvent = event.get();
    const BOOL readStarted = ReadFile(m_handle, reply, replySize, nullptr, &reading);
    return Finish(reading, readStarted, bytesRead, deadline, cancel);
}

bool BasicNamedPipe<char>::Connect(const char* path, const Deadline& deadline, HANDLE cancel) {
    for (;;) {
        // With OPEN_EXISTING this fails with ERROR_PIPE_BUSY while all server instances are in
        // use, which the loop below waits out.
        m_handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (m_handle != INVALID_HANDLE_VALUE) return true;
        if (GetLastError() != ERROR_PIPE_BUSY) return false;
        if (Cancelled(cancel)) return SetLastError(ERROR_OPERATION_ABORTED), false;
        const DWORD remaining = deadline.Remaining();
        if (remaining == 0) return SetLastError(ERROR_SEM_TIMEOUT), false;
        // A time-out of 0 would mean the server's default: the slice is at least 1 ms.
        if (!WaitNamedPipeA(path, remaining < kBusySliceMs ? remaining : kBusySliceMs) && GetLastError() != ERROR_SEM_TIMEOUT)
            return false;
    }
}

// The operation is waited for until the deadline or the cancel; one that is still running then
// is cancelled and its end awaited, since it writes into the caller's buffer.
bool BasicNamedPipe<char>::Finish(OVERLAPPED& overlapped, BOOL started, DWORD* transferred, const Deadline& deadline,
                                  HANDLE cancel) {
    // A read that fails at once with ERROR_MORE_DATA has still transferred data, so it goes on to
    // the wait like a pending one.
    if (!started && GetLastError() != ERROR_IO_PENDING && GetLastError() != ERROR_MORE_DATA) return false;
    const HANDLE events[2] = {overlapped.hEvent, cancel};
    const DWORD waited = WaitForMultipleObjects(cancel != nullptr ? 2 : 1, events, FALSE, deadline.Remaining());
    if (waited != WAIT_OBJECT_0) {
        const DWORD error = waited == WAIT_TIMEOUT            ? ERROR_SEM_TIMEOUT
                            : waited == WAIT_OBJECT_0 + 1     ? ERROR_OPERATION_ABORTED
                                                              : GetLastError();
        CancelIo(m_handle);
        GetOverlappedResult(m_handle, &overlapped, transferred, TRUE);
        SetLastError(error);
        return false;
    }
    // The event is already signalled, so this only collects the result; a reply longer than the
    // buffer makes it fail with ERROR_MORE_DATA.
    return GetOverlappedResult(m_handle, &overlapped, transferred, FALSE) != FALSE;
}

}  // namespace kiln
