/*
 * Runs the program's command-line mode. It parses the arguments, then prints usage, starts a tray
 * copy, or sends one request over the running copy's named pipe and prints the answer. Console
 * decides where text goes. OpenPipe looks for the pipe only while the single-instance mutex
 * exists, and Transfer bounds each overlapped write and read by a timeout. Send joins these into
 * one request-and-answer Exchange, whose Reached value says whether the copy answered, is absent
 * or was too slow; RunRequest and StartCopy turn that into output and an exit code.
 */
#include "app/CommandClient.h"

#include "app/CommandProtocol.h"
#include "app/CommandServer.h"
#include "component/Handles.h"

#include <windows.h>

#include <optional>
#include <utility>

namespace {

// Budget for finding and opening the pipe; it is also the timeout for writing the request.
constexpr DWORD kConnectMs = 5000;
// How long an ordinary answer may take once the request has been written.
constexpr DWORD kAnswerMs = 10000;
// The warning display of an unusable profile holds 10 s and fades 2.5 s before the answer.
constexpr DWORD kSwitchAnswerMs = 30000;
// How long WaitForEnd waits for the copy to end after an exit request was taken.
constexpr DWORD kEndMs = 30000;
// How long StartCopy keeps asking the new copy for an answer; it is checked only between tries, so
// a slow last try can run past it.
constexpr DWORD kStartMs = 20000;
// Pause between tries while the pipe is not there yet, and between start-up polls.
constexpr DWORD kRetryMs = 50;

// The program stays a GUI program: it writes to the console of whoever started it, or to the
// handles it was given, and shows nothing when there is neither.
class Console {
public:
    Console() {
        const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
        // A handle the caller passed, such as a redirect to a file, wins over the attached
        // console.
        m_out = Pick(STD_OUTPUT_HANDLE, attached, m_ownOut);
        m_err = Pick(STD_ERROR_HANDLE, attached, m_ownErr);
    }
    void Out(const std::string& text) const { Write(m_out, text); }
    void Err(const std::string& text) const { Write(m_err, text); }

private:
    // Returns the inherited standard handle if there is one. Otherwise, when a console was
    // attached, it opens CONOUT$ and keeps that handle in own so it closes with the Console.
    // Otherwise it returns null.
    static HANDLE Pick(DWORD which, bool attached, UniqueHandle& own) {
        const HANDLE given = GetStdHandle(which);
        if (given != nullptr && given != INVALID_HANDLE_VALUE) return given;
        if (!attached) return nullptr;
        own.reset(CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        return own.get();
    }
    static void Write(HANDLE handle, const std::string& text) {
        // Null or invalid handles drop the text, which is how the program stays silent with
        // neither a console nor handles.
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
        DWORD written = 0;
        WriteFile(handle, text.data(), DWORD(text.size()), &written, nullptr);
    }

    UniqueHandle m_ownOut, m_ownErr;
    HANDLE m_out = nullptr, m_err = nullptr;
};

// Only existence matters here: the handle closes as soon as the result is known.
bool CopyRuns() {
    const UniqueHandle mutex(OpenMutexA(SYNCHRONIZE, FALSE, kSingleInstanceMutex));
    return static_cast<bool>(mutex);
}

// Unsigned subtraction keeps this right across the tick counter's wrap: start 0xFFFFFF00 and now
// 0x100 give spent 0x200.
DWORD Remaining(DWORD start, DWORD total) {
    const DWORD spent = GetTickCount() - start;
    return spent >= total ? 0 : total - spent;
}

// Answered means a decoded answer arrived; NotRunning means there is no mutex; NoAnswer means a
// copy runs but opening, writing, reading or decoding failed or timed out.
enum class Reached { Answered, NotRunning, NoAnswer };

struct Exchange {
    Reached reached = Reached::NoAnswer;
    CommandAnswer answer;
};

// The pipe of the running copy; none when no copy runs, or none came within the time. Without a
// copy the pipe is not even looked for, and one that another user made is not talked to.
UniqueHandle OpenPipe(const std::string& name, Reached& failure) {
    const DWORD start = GetTickCount();
    for (;;) {
        // The mutex is checked on every try, so a copy that ends while the client waits turns the
        // result into NotRunning at once.
        failure = CopyRuns() ? Reached::NoAnswer : Reached::NotRunning;
        if (failure == Reached::NotRunning) return UniqueHandle();
        // READ_CONTROL allows reading the pipe's security descriptor, which the owner check below
        // needs. Overlapped mode is what lets Transfer time out the I/O.
        UniqueHandle pipe(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr));
        // A pipe owned by another user is closed and reported as NoAnswer rather than talked to.
        if (pipe) return OwnedByCurrentUser(pipe.get()) ? std::move(pipe) : UniqueHandle();
        const DWORD error = GetLastError();
        // Once the 5 s budget is spent the caller sees NoAnswer, since the mutex showed that a
        // copy runs.
        if (Remaining(start, kConnectMs) == 0) return UniqueHandle();
        // Busy with another client, or a copy still starting that has not made its pipe yet.
        if (error == ERROR_PIPE_BUSY)
            WaitNamedPipeA(name.c_str(), Remaining(start, kConnectMs));
        else
            Sleep(kRetryMs);
    }
}

// Runs one overlapped read or write and waits up to timeoutMs; bytes receives the count moved. The
// event is manual-reset and starts unsignalled, as GetOverlappedResult expects.
bool Transfer(HANDLE pipe, bool write, void* buffer, DWORD size, DWORD& bytes, DWORD timeoutMs) {
    const UniqueHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED io = {};
    io.hEvent = done.get();
    const BOOL started = write ? WriteFile(pipe, buffer, size, &bytes, &io) : ReadFile(pipe, buffer, size, &bytes, &io);
    if (!started && GetLastError() != ERROR_IO_PENDING) return false;
    if (WaitForSingleObject(io.hEvent, timeoutMs) != WAIT_OBJECT_0) {
        // On timeout the I/O is cancelled and then waited for, because io and the buffer live in
        // the caller's frames and the system must be done with them before return.
        CancelIo(pipe);
        GetOverlappedResult(pipe, &io, &bytes, TRUE);
        return false;
    }
    return GetOverlappedResult(pipe, &io, &bytes, FALSE) != FALSE;
}

// Opens the pipe, writes the encoded request and reads one answer into a kMaxAnswerBytes buffer.
// Any failure after the pipe opened leaves reached at NoAnswer.
Exchange Send(const CommandRequest& request, DWORD answerMs) {
    Exchange exchange;
    const UniqueHandle pipe = OpenPipe(CommandPipeName(), exchange.reached);
    if (!pipe) return exchange;
    exchange.reached = Reached::NoAnswer;
    // Message read mode makes one read return one whole answer message as the server wrote it.
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr);
    std::string bytes = EncodeRequest(request);
    DWORD count = 0;
    if (!Transfer(pipe.get(), true, bytes.data(), DWORD(bytes.size()), count, kConnectMs)) return exchange;
    // The buffer is as large as the biggest answer EncodeAnswer lets through its cap.
    std::vector<uint8_t> buffer(kMaxAnswerBytes);
    if (!Transfer(pipe.get(), false, buffer.data(), DWORD(buffer.size()), count, answerMs)) return exchange;
    const auto answer = DecodeAnswer(buffer.data(), count);
    if (!answer) return exchange;
    exchange.reached = Reached::Answered;
    exchange.answer = *answer;
    return exchange;
}

std::string Lines(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text.append(message).append("\r\n");
    return text;
}

int NotReached(const Console& console, Reached reached, bool json) {
    if (reached == Reached::NotRunning) {
        // With /json, scripts also get the not-running object on standard output; the explanation
        // always goes to standard error.
        if (json) console.Out(NotRunningJson());
        console.Err("Vantor is not running.\r\n");
        return kExitNotRunning;
    }
    console.Err("Vantor runs but did not answer in time.\r\n");
    return kExitNoAnswer;
}

// The close command was taken: the copy ends once a switch under way is over.
int WaitForEnd(const Console& console, uint32_t pid) {
    // If the process cannot be opened, for example because it has already gone, the wait is
    // skipped and the end is reported.
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (process && WaitForSingleObject(process.get(), kEndMs) != WAIT_OBJECT_0) {
        console.Err("Vantor did not end in time.\r\n");
        return kExitNoAnswer;
    }
    console.Out("Vantor has ended.\r\n");
    return kExitDone;
}

int RunRequest(const Console& console, const ParsedCommandLine& parsed) {
    const CommandRequest& request = parsed.request;
    // A turbo request that waits for the switch gets the 30 s answer budget; every other request
    // gets 10 s.
    const bool waits = request.kind == CommandKind::Turbo && request.wait;
    const Exchange exchange = Send(request, waits ? kSwitchAnswerMs : kAnswerMs);
    if (exchange.reached != Reached::Answered) return NotReached(console, exchange.reached, parsed.json);
    const CommandAnswer& answer = exchange.answer;
    // Answers other than Done print their messages to standard error and exit with the result's
    // own code.
    if (answer.result != AnswerResult::Done) {
        console.Err(Lines(answer.messages));
        return ExitCodeOf(answer.result);
    }
    if (request.kind == CommandKind::Status && answer.status)
        console.Out(parsed.json ? StatusJson(*answer.status, answer.pid) : StatusText(*answer.status, answer.pid));
    else
        console.Out(Lines(answer.messages));
    // Done with an exit request also waits for the copy to end, so a script can rely on it being
    // gone.
    return request.kind == CommandKind::Exit ? WaitForEnd(console, answer.pid) : kExitDone;
}

// A copy of this program without arguments, then its answer to a status request.
int StartCopy(const Console& console) {
    // A copy that already holds the mutex counts as success, so /start can be repeated.
    if (CopyRuns()) {
        console.Out("Vantor is already running.\r\n");
        return kExitDone;
    }
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The path is quoted so spaces in it survive. No arguments follow, so the child starts as the
    // tray copy and not as another command.
    std::string commandLine = std::string(1, '"').append(path).append(1, '"');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // The tray copy outlives this command: it must not hold the console or the caller's pipes.
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION info = {};
    // No handles are inherited and DETACHED_PROCESS gives the child no console. With
    // STARTF_USESTDHANDLES and zeroed fields, its standard handles are null.
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr, &startup, &info)) {
        console.Err("Vantor could not be started.\r\n");
        return kExitNoAnswer;
    }
    // These close the handles when StartCopy returns; the child keeps running.
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    const DWORD start = GetTickCount();
    while (Remaining(start, kStartMs) > 0) {
        // A default request is sent until one is answered. Each try can last up to the connect and
        // answer timeouts, so the 20 s loop can overrun.
        const Exchange exchange = Send(CommandRequest{}, kAnswerMs);
        if (exchange.reached == Reached::Answered) {
            console.Out(std::string("Vantor is running (process ").append(std::to_string(exchange.answer.pid)).append(").\r\n"));
            return kExitDone;
        }
        Sleep(kRetryMs);
    }
    console.Err("Vantor was started but did not answer in time.\r\n");
    return kExitNoAnswer;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args) {
    const Console console;
    const ParsedCommandLine parsed = ParseCommandLine(args);
    switch (parsed.action) {
    // Usage errors print the message followed by the usage text on standard error; help goes to
    // standard output.
    case CommandLineAction::UsageError: console.Err(std::string("Vantor: ").append(parsed.error).append("\r\n").append(UsageText())); return kExitUsage;
    case CommandLineAction::Help: console.Out(UsageText()); return kExitDone;
    case CommandLineAction::Start: return StartCopy(console);
    case CommandLineAction::Request: return RunRequest(console, parsed);
    }
    // Reached only for an action value that the switch does not list.
    return kExitUsage;
}
