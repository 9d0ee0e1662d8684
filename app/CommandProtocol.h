#pragma once
// What `Vantor.exe /command` and the running copy say to each other, and what the command line
// prints: free of Windows, so the decoders are tested and fuzzed natively.
//
// A message is lines of "key=value\n": keys of lowercase letters, values of printable ASCII.
// A request is at most kMaxRequestBytes, an answer at most kMaxAnswerBytes; anything else is
// refused whole, so a request that does not decode changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr size_t kMaxRequestBytes = 256;
constexpr size_t kMaxAnswerBytes = 8192;

// What a script reads from the command's exit code.
enum ExitCode : int {
    kExitDone = 0,
    kExitNotRunning = 1,
    kExitUsage = 2,
    kExitRefused = 3,
    kExitNotTaken = 4,
    kExitNoAnswer = 5,
};

enum class CommandKind { Status, Turbo, Settings, Exit };
enum class TurboTarget { On, Off, Toggle };

struct CommandRequest {
    CommandKind kind = CommandKind::Status;
    TurboTarget target = TurboTarget::Toggle;  // Turbo only
    bool wait = true;                          // Turbo only: answer once the switch is over
};

std::string EncodeRequest(const CommandRequest& request);
std::optional<CommandRequest> DecodeRequest(const uint8_t* data, size_t size);

// One of the board's overclocking items as the running copy read it.
struct ItemStatus {
    uint32_t id = 0;
    uint32_t index = 0;
    bool read = false;  // false: the board did not answer; index and text mean nothing then
    std::string text;   // the value as the board's record formats it ("200.00")
    std::string unit;   // "MHz", "V"
    std::string name;
};

struct ProgramStatus {
    bool turboOn = false;
    bool turboButton = false;  // the button's role: the turbo button, or the power button's own
    bool profileIsFile = false;
    std::string profile;  // the preset's name or the profile file's name
    bool osd = false;
    bool statusWindow = false;
    bool switching = false;  // a switch (or the warning display) is under way
    std::vector<ItemStatus> items;
    std::vector<std::string> notTaken;  // items the last switch wrote but the board does not hold
};

enum class AnswerResult { Done, Refused, NotTaken, BadRequest };

struct CommandAnswer {
    AnswerResult result = AnswerResult::Done;
    uint32_t pid = 0;  // the running copy's process
    std::vector<std::string> messages;
    std::optional<ProgramStatus> status;
};

// Bytes outside printable ASCII in texts (a profile's name in another code page) become '?',
// and an answer that would be too long loses its last items and messages.
std::string EncodeAnswer(const CommandAnswer& answer);
std::optional<CommandAnswer> DecodeAnswer(const uint8_t* data, size_t size);

int ExitCodeOf(AnswerResult result);

// The command line after the program's name, as the user typed it.
enum class CommandLineAction { Request, Start, Help, UsageError };

struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::UsageError;
    CommandRequest request;
    bool json = false;  // status as JSON
    std::string error;  // UsageError: what was wrong
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string StatusText(const ProgramStatus& status, uint32_t pid);
std::string StatusJson(const ProgramStatus& status, uint32_t pid);
std::string NotRunningJson();
