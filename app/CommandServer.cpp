#include "app/CommandServer.h"

#include <aclapi.h>
#include <sddl.h>

namespace {

// Windows XP does not know the flag and refuses the call with it; the access list's refusal of
// network logons holds there alone.
constexpr DWORD kRejectRemoteClients = 0x00000008;  // PIPE_REJECT_REMOTE_CLIENTS
constexpr DWORD kBufferBytes = 8192;
// A client that does not send or take its message within this time is dropped.
constexpr DWORD kClientMs = 5000;

std::vector<BYTE> CurrentUserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    const UniqueHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    std::vector<BYTE> copy(GetLengthSid(sid));
    return CopySid(DWORD(copy.size()), copy.data(), sid) ? copy : std::vector<BYTE>{};
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = DWORD(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

std::string SidText(std::vector<BYTE>& sid) {
    char* text = nullptr;
    if (sid.empty() || !ConvertSidToStringSidA(sid.data(), &text)) return "unknown";
    const UniqueLocal owned(text);
    return text;
}

}  // namespace

bool OwnedByCurrentUser(HANDLE pipe) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &descriptor) !=
        ERROR_SUCCESS)
        return false;
    const UniqueLocal owned(descriptor);
    std::vector<BYTE> user = CurrentUserSid();
    return owner != nullptr && !user.empty() && EqualSid(owner, user.data());
}

std::string CommandPipeName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    std::vector<BYTE> user = CurrentUserSid();
    return "\\\\.\\pipe\\Vantor.Commands." + std::to_string(session) + "." + SidText(user);
}

CommandPipeSecurity::CommandPipeSecurity()
    : m_user(CurrentUserSid()), m_system(WellKnownSid(WinLocalSystemSid)), m_network(WellKnownSid(WinNetworkSid)) {
    if (m_user.empty() || m_system.empty() || m_network.empty()) return;
    const DWORD aceBytes = sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD);
    m_acl.resize(sizeof(ACL) + 3 * aceBytes + m_user.size() + m_system.size() + m_network.size());
    ACL* acl = reinterpret_cast<ACL*>(m_acl.data());
    // The refusal comes first: a remote logon of the same user is in the network group too.
    m_valid = InitializeAcl(acl, DWORD(m_acl.size()), ACL_REVISION) &&
              AddAccessDeniedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, m_network.data()) &&
              AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, m_user.data()) &&
              AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, m_system.data()) &&
              InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorOwner(&m_descriptor, m_user.data(), FALSE) &&
              SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) &&
              SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = &m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

CommandServer::CommandServer(CommandHandler& handler) : m_thread(handler, m_stop.get()) { m_thread.Resume(); }

CommandServer::~CommandServer() {
    SetEvent(m_stop.get());
    m_thread.WaitFor();
}

// Without its access list there is no pipe: nobody can command the program then.
UniqueHandle CommandServer::ListenThread::CreatePipe() {
    if (!m_security.Valid()) return UniqueHandle();
    const std::string name = CommandPipeName();
    const DWORD mode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT;
    const DWORD open = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE;
    HANDLE pipe = CreateNamedPipeA(name.c_str(), open, mode | kRejectRemoteClients, 1, kBufferBytes, kBufferBytes, 0,
                                   m_security.Attributes());
    if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        pipe = CreateNamedPipeA(name.c_str(), open, mode, 1, kBufferBytes, kBufferBytes, 0, m_security.Attributes());
    return UniqueHandle(pipe);
}

// Waits for an overlapped call; false when it failed, timed out or (Stop::Cancels) the server
// stops: the call is then cancelled and over before this returns, so its buffer may go.
bool CommandServer::ListenThread::Finish(HANDLE pipe, OVERLAPPED& io, BOOL started, DWORD& bytes, DWORD timeoutMs,
                                         Stop stop) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE events[2] = {io.hEvent, m_stop};
    if (WaitForMultipleObjects(stop == Stop::Cancels ? 2 : 1, events, FALSE, timeoutMs) != WAIT_OBJECT_0) {
        CancelIo(pipe);
        GetOverlappedResult(pipe, &io, &bytes, TRUE);
        return false;
    }
    return GetOverlappedResult(pipe, &io, &bytes, FALSE) != FALSE;
}

bool CommandServer::ListenThread::WaitForClient(HANDLE pipe) {
    OVERLAPPED io = {};
    io.hEvent = m_ioDone.get();
    ResetEvent(io.hEvent);
    const BOOL started = ConnectNamedPipe(pipe, &io);
    if (!started && GetLastError() == ERROR_PIPE_CONNECTED) return true;
    DWORD bytes = 0;
    return Finish(pipe, io, started, bytes, INFINITE, Stop::Cancels);
}

// One message; one longer than a request may be is refused unread.
CommandAnswer CommandServer::ListenThread::Answer(HANDLE pipe) {
    CommandAnswer refusal;
    refusal.result = AnswerResult::BadRequest;
    refusal.pid = GetCurrentProcessId();
    refusal.messages.push_back("The request was not understood; nothing was changed.");
    uint8_t buffer[kMaxRequestBytes + 1];
    OVERLAPPED io = {};
    io.hEvent = m_ioDone.get();
    ResetEvent(io.hEvent);
    DWORD bytes = 0;
    const BOOL started = ReadFile(pipe, buffer, sizeof buffer, &bytes, &io);
    if (!Finish(pipe, io, started, bytes, kClientMs, Stop::Cancels)) return refusal;
    const auto request = DecodeRequest(buffer, bytes);
    if (!request) return refusal;
    CommandAnswer answer = m_handler.Handle(*request);
    answer.pid = GetCurrentProcessId();
    return answer;
}

void CommandServer::ListenThread::Serve(HANDLE pipe) {
    const std::string answer = EncodeAnswer(Answer(pipe));
    OVERLAPPED io = {};
    io.hEvent = m_ioDone.get();
    ResetEvent(io.hEvent);
    DWORD bytes = 0;
    // An answer is delivered even when the program is ending (the answer to /exit is): the client
    // closes its end once it has read it, and a disconnect before that would drop it.
    const BOOL started = WriteFile(pipe, answer.data(), DWORD(answer.size()), &bytes, &io);
    if (!Finish(pipe, io, started, bytes, kClientMs, Stop::Waits)) return;
    char rest[64];
    ResetEvent(io.hEvent);
    const BOOL more = ReadFile(pipe, rest, sizeof rest, &bytes, &io);
    Finish(pipe, io, more, bytes, kClientMs, Stop::Waits);
}

void CommandServer::ListenThread::Execute() {
    const UniqueHandle pipe = CreatePipe();
    if (!pipe || !m_ioDone) return;
    while (WaitForSingleObject(m_stop, 0) == WAIT_TIMEOUT) {
        if (WaitForClient(pipe.get())) Serve(pipe.get());
        DisconnectNamedPipe(pipe.get());
    }
}
