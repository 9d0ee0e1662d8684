#pragma once
// The running copy's end of the command line: a named pipe of this user's session that only the
// user (and SYSTEM) may open, with remote clients refused, served by a thread of its own. Each
// client sends one request and gets one answer; the handler runs on that thread and hands what
// touches the program to the GUI thread. The thread is owned here and joined when the server goes.
#include "app/CommandProtocol.h"
#include "component/Handles.h"
#include "component/Thread.h"

#include <windows.h>

#include <string>
#include <vector>

// The pipe's name: one per user and session ("\\.\pipe\Vantor.Commands.<session>.<user's SID>").
std::string CommandPipeName();

// The pipe's owner is this user: a pipe of that name that someone else made first is not the
// running copy's.
bool OwnedByCurrentUser(HANDLE pipe);

// The pipe's security: the current user and SYSTEM may use it, logons from the network may not;
// nothing is inherited. `Valid` is false when the user's SID cannot be read.
class CommandPipeSecurity {
public:
    CommandPipeSecurity();
    CommandPipeSecurity(const CommandPipeSecurity&) = delete;
    CommandPipeSecurity& operator=(const CommandPipeSecurity&) = delete;
    bool Valid() const { return m_valid; }
    SECURITY_ATTRIBUTES* Attributes() { return &m_attributes; }

private:
    std::vector<BYTE> m_user;
    std::vector<BYTE> m_system;
    std::vector<BYTE> m_network;
    std::vector<BYTE> m_acl;
    SECURITY_DESCRIPTOR m_descriptor = {};
    SECURITY_ATTRIBUTES m_attributes = {};
    bool m_valid = false;
};

// What the program does with a request; called on the server's thread.
class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    virtual CommandAnswer Handle(const CommandRequest& request) = 0;
};

class CommandServer {
public:
    explicit CommandServer(CommandHandler& handler);
    // Stops listening and waits for a request under way (serving the GUI thread's share of it).
    ~CommandServer();
    CommandServer(const CommandServer&) = delete;
    CommandServer& operator=(const CommandServer&) = delete;

private:
    class ListenThread : public TThread {
    public:
        ListenThread(CommandHandler& handler, HANDLE stop) : m_handler(handler), m_stop(stop) {}

    protected:
        void Execute() override;

    private:
        enum class Stop { Cancels, Waits };
        UniqueHandle CreatePipe();
        bool Finish(HANDLE pipe, OVERLAPPED& io, BOOL started, DWORD& bytes, DWORD timeoutMs, Stop stop);
        bool WaitForClient(HANDLE pipe);
        void Serve(HANDLE pipe);
        CommandAnswer Answer(HANDLE pipe);

        CommandHandler& m_handler;
        HANDLE m_stop;
        CommandPipeSecurity m_security;
        UniqueHandle m_ioDone{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    };

    UniqueHandle m_stop{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    ListenThread m_thread;
};
