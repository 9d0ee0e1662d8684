/*
 * Encodes and decodes the pipe messages between the command client and the running copy, parses
 * the command line, and formats status as text or JSON. Both directions use lines of a lowercase
 * key, '=', a printable value and a newline, checked by DecodeFields before any key is
 * interpreted. Requests carry a command and, for turbo, a target and a wait flag. Answers carry
 * result, pid, messages and an optional status block whose per-item groups each begin with an item
 * line. The encoder caps answers at kMaxAnswerBytes; the decoder rejects longer input, unknown
 * keys and repeats of single-use keys.
 */
#include "app/CommandProtocol.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Keys are one to 16 lowercase letters.
constexpr size_t kMaxKeyLength = 16;
// Printable cuts any text to this many characters before it goes on the wire or to the console.
constexpr size_t kMaxTextLength = 260;

// Space through tilde only; tab, newline and every byte from 0x7F up fail.
bool IsPrintable(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

// Cuts to 260 characters and replaces every other byte with '?', so a value can never end its line
// early or carry control codes.
std::string Printable(const std::string& text) {
    std::string clean = text.substr(0, kMaxTextLength);
    for (char& c : clean)
        if (!IsPrintable(static_cast<uint8_t>(c)) || c == '\n') c = '?';
    return clean;
}

// Lines of key=value, each ending in a newline; nullopt for anything else.
std::optional<Fields> DecodeFields(const uint8_t* data, size_t size, size_t limit) {
    // The last byte must be a newline, so every value is ended and the loop never reads past size.
    // A passing buffer always yields at least one field, since its first line either parses or
    // fails.
    if (data == nullptr || size == 0 || size > limit || data[size - 1] != '\n') return std::nullopt;
    Fields fields;
    size_t at = 0;
    while (at < size) {
        size_t keyEnd = at;
        while (keyEnd < size && data[keyEnd] >= 'a' && data[keyEnd] <= 'z') ++keyEnd;
        // Example: "wait=1\n" stops at 4 on '=' and passes; "Wait=1\n" stops at 0 and fails, as
        // does a key of 17 letters or one followed by anything but '='.
        if (keyEnd == at || keyEnd - at > kMaxKeyLength || keyEnd >= size || data[keyEnd] != '=') return std::nullopt;
        size_t valueEnd = keyEnd + 1;
        while (valueEnd < size && data[valueEnd] != '\n') {
            if (!IsPrintable(data[valueEnd])) return std::nullopt;
            ++valueEnd;
        }
        // Values may be empty: "profile=\n" gives an empty profile.
        fields.emplace_back(std::string(data + at, data + keyEnd), std::string(data + keyEnd + 1, data + valueEnd));
        // Steps past the newline, landing on the next line's start or exactly on size.
        at = valueEnd + 1;
    }
    return fields;
}

void Put(std::string& out, const char* key, const std::string& value) { out.append(key).append("=").append(value).append("\n"); }

// An answer's lines up to its limit: from the first line that does not fit, nothing more, so
// that an item never loses its id line and keeps the lines after it.
class CappedLines {
public:
    // Once a line does not fit, m_full stays set, so every later line is dropped too, even a
    // shorter one.
    void Put(const char* key, const std::string& value) {
        std::string line;
        ::Put(line, key, Printable(value));
        m_full = m_full || m_out.size() + line.size() > kMaxAnswerBytes;
        if (!m_full) m_out += line;
    }
    const std::string& Text() const { return m_out; }

private:
    std::string m_out;
    bool m_full = false;
};

// Takes at most ten digits, summed in 64 bits so even 9999999999 fits before the range check
// rejects it. "4294967295" is the largest value kept; signs, spaces and empty text fail.
std::optional<uint32_t> ParseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + uint32_t(c - '0');
    }
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return uint32_t(value);
}

// Only the 0x form with one to eight lowercase hex digits, so no shift loses bits; "0x1A" fails on
// the capital.
std::optional<uint32_t> ParseHexId(const std::string& text) {
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || text[1] != 'x') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value << 4 | uint32_t(digit);
    }
    return value;
}

// Only "1" and "0"; "true" or "01" are rejected.
std::optional<bool> ParseFlag(const std::string& text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

// Always eight digits: 26 becomes "0x0000001a", which ParseHexId reads back.
std::string HexId(uint32_t id) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(id >> shift) & 0xF];
    return text;
}

// These names are the wire form. CommandOf reverses them by trying each kind, so a new kind must
// be added to both lists.
const char* CommandName(CommandKind kind) {
    switch (kind) {
    case CommandKind::Status: return "status";
    case CommandKind::Turbo: return "turbo";
    case CommandKind::Settings: return "settings";
    case CommandKind::Exit: return "exit";
    }
    return "";
}

const char* TargetName(TurboTarget target) {
    switch (target) {
    case TurboTarget::On: return "on";
    case TurboTarget::Off: return "off";
    case TurboTarget::Toggle: return "toggle";
    }
    return "";
}

std::optional<CommandKind> CommandOf(const std::string& name) {
    for (CommandKind kind : {CommandKind::Status, CommandKind::Turbo, CommandKind::Settings, CommandKind::Exit})
        if (name == CommandName(kind)) return kind;
    return std::nullopt;
}

std::optional<TurboTarget> TargetOf(const std::string& name) {
    for (TurboTarget target : {TurboTarget::On, TurboTarget::Off, TurboTarget::Toggle})
        if (name == TargetName(target)) return target;
    return std::nullopt;
}

const char* ResultName(AnswerResult result) {
    switch (result) {
    case AnswerResult::Done: return "done";
    case AnswerResult::Refused: return "refused";
    case AnswerResult::NotTaken: return "nottaken";
    case AnswerResult::BadRequest: return "badrequest";
    }
    return "";
}

std::optional<AnswerResult> ResultOf(const std::string& name) {
    for (AnswerResult r : {AnswerResult::Done, AnswerResult::Refused, AnswerResult::NotTaken, AnswerResult::BadRequest})
        if (name == ResultName(r)) return r;
    return std::nullopt;
}

// A request names each key once; a turbo request its target, and nothing else names more.
bool ApplyRequestField(CommandRequest& request, const std::string& key, const std::string& value, bool& targetSeen,
                       bool& waitSeen) {
    // Any field after command on a non-turbo request makes the request invalid.
    if (request.kind != CommandKind::Turbo) return false;
    if (key == "target" && !targetSeen) {
        const auto target = TargetOf(value);
        if (!target) return false;
        request.target = *target;
        // The assignment yields true, which both marks the key as seen and accepts the field. A
        // second target line fails the test above and falls through to false.
        return targetSeen = true;
    }
    if (key == "wait" && !waitSeen) {
        const auto wait = ParseFlag(value);
        if (!wait) return false;
        request.wait = *wait;
        return waitSeen = true;
    }
    return false;
}

// The item the item's own keys describe: the last one begun.
bool ApplyItemField(std::vector<ItemStatus>& items, const std::string& key, const std::string& value) {
    // Item keys before any item line have nothing to describe and reject the answer.
    if (items.empty()) return false;
    ItemStatus& item = items.back();
    if (key == "itemindex") {
        const auto index = ParseDecimal(value);
        if (!index) return false;
        item.index = *index;
        return true;
    }
    if (key == "itemread") {
        const auto read = ParseFlag(value);
        if (!read) return false;
        item.read = *read;
        return true;
    }
    // Text, unit and name may repeat; the last one written wins.
    if (key == "itemtext") return item.text = value, true;
    if (key == "itemunit") return item.unit = value, true;
    if (key == "itemname") return item.name = value, true;
    return false;
}

bool ApplyStatusFlag(ProgramStatus& status, const std::string& key, const std::string& value) {
    // An unknown key fails whatever its value; the known flags may repeat, the last one winning.
    const auto flag = ParseFlag(value);
    if (!flag) return false;
    if (key == "turbo") return status.turboOn = *flag, true;
    if (key == "turbobutton") return status.turboButton = *flag, true;
    if (key == "profilefile") return status.profileIsFile = *flag, true;
    if (key == "osd") return status.osd = *flag, true;
    if (key == "statuswindow") return status.statusWindow = *flag, true;
    if (key == "switching") return status.switching = *flag, true;
    return false;
}

bool ApplyStatusField(ProgramStatus& status, const std::string& key, const std::string& value) {
    if (key == "profile") return status.profile = value, true;
    // Each nottaken line adds one name, keeping their order.
    if (key == "nottaken") return status.notTaken.push_back(value), true;
    if (key == "item") {
        const auto id = ParseHexId(value);
        if (!id) return false;
        // An item line starts a new group, which the item keys after it fill in.
        status.items.push_back(ItemStatus{});
        status.items.back().id = *id;
        return true;
    }
    // Checked after the exact key "item", so only keys such as itemindex reach ApplyItemField; an
    // unknown item key fails there rather than as a status flag.
    if (key.rfind("item", 0) == 0) return ApplyItemField(status.items, key, value);
    return ApplyStatusFlag(status, key, value);
}

bool ApplyAnswerField(CommandAnswer& answer, const std::string& key, const std::string& value, bool& resultSeen,
                      bool& pidSeen) {
    if (key == "result" && !resultSeen) {
        const auto result = ResultOf(value);
        if (!result) return false;
        answer.result = *result;
        return resultSeen = true;
    }
    if (key == "pid" && !pidSeen) {
        const auto pid = ParseDecimal(value);
        if (!pid) return false;
        answer.pid = *pid;
        return pidSeen = true;
    }
    if (key == "message") return answer.messages.push_back(value), true;
    // Any key other than result, pid and message creates the status block, so an answer has one
    // exactly when it carries a status key.
    if (!answer.status) answer.status.emplace();
    return ApplyStatusField(*answer.status, key, value);
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "/status", "-status" and "--status" alike; empty for an argument that is no switch.
std::string SwitchName(const std::string& arg) {
    // Up to two leading '/' or '-' are removed and the rest is lowercased: "/-STATUS" gives
    // "status", "///x" gives "/x", and a bare "/" gives empty, the same as no switch.
    size_t at = 0;
    while (at < arg.size() && at < 2 && (arg[at] == '/' || arg[at] == '-')) ++at;
    return at == 0 ? std::string() : Lower(arg.substr(at));
}

// An argument as the user typed it, in quotes.
std::string Quoted(const std::string& arg) { return std::string(1, '"').append(Printable(arg)).append(1, '"'); }

ParsedCommandLine UsageError(const std::string& error) {
    ParsedCommandLine parsed;
    parsed.error = error;
    return parsed;
}

ParsedCommandLine Parsed(CommandLineAction action, CommandKind kind = CommandKind::Status) {
    ParsedCommandLine parsed;
    parsed.action = action;
    parsed.request.kind = kind;
    return parsed;
}

// The target may be bare or a switch, in any case: "ON", "/on" and "--Toggle" all pass. A third
// argument may only be /nowait, which clears wait; a fourth is rejected.
ParsedCommandLine ParseTurbo(const std::vector<std::string>& args) {
    if (args.size() < 2) return UsageError("/turbo needs on, off or toggle");
    // Lower covers a bare target; SwitchName already lowercases a switched one.
    const auto target = TargetOf(Lower(SwitchName(args[1]).empty() ? args[1] : SwitchName(args[1])));
    if (!target) return UsageError("/turbo needs on, off or toggle, not " + Quoted(args[1]));
    ParsedCommandLine parsed = Parsed(CommandLineAction::Request, CommandKind::Turbo);
    parsed.request.target = *target;
    if (args.size() == 2) return parsed;
    if (args.size() > 3 || SwitchName(args[2]) != "nowait") return UsageError("unexpected " + Quoted(args[2]));
    parsed.request.wait = false;
    return parsed;
}

ParsedCommandLine ParseStatus(const std::vector<std::string>& args) {
    ParsedCommandLine parsed = Parsed(CommandLineAction::Request, CommandKind::Status);
    if (args.size() == 1) return parsed;
    // Only /json may follow /status.
    if (args.size() > 2 || SwitchName(args[1]) != "json") return UsageError("unexpected " + Quoted(args[1]));
    parsed.json = true;
    return parsed;
}

// Printable runs first, so the string holds no control characters and at most 260 characters
// before escaping. After that, only quote and backslash need a backslash.
std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : Printable(text)) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

const char* JsonBool(bool on) { return on ? "true" : "false"; }

// The board's text as a JSON number when it is one ("1.225"), else null.
std::string JsonNumber(const std::string& text) {
    // Accepts a leading minus, digits, then an optional dot with at least one digit, and nothing
    // else: "1.225" and "-3" pass, while "1.", ".5", "1e3" and "1.2 V" give null.
    size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    const size_t digitsStart = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at == digitsStart) return "null";
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        if (at == fraction) return "null";
    }
    return at == text.size() ? text : "null";
}

std::string ItemJson(const ItemStatus& item) {
    std::string json = "{\"id\":" + JsonString(HexId(item.id)) + ",\"name\":" + JsonString(item.name);
    // An unread item reports null index, value and text but keeps its name and unit.
    if (!item.read) return json + ",\"index\":null,\"value\":null,\"text\":null,\"unit\":" + JsonString(item.unit) + "}";
    return json + ",\"index\":" + std::to_string(item.index) + ",\"value\":" + JsonNumber(item.text) +
           ",\"text\":" + JsonString(item.text) + ",\"unit\":" + JsonString(item.unit) + "}";
}

std::string ItemLine(const ItemStatus& item) {
    // Example: name Vcore, text 1.225, unit V and index 3 give "  Vcore: 1.225 V (index 3)"; an
    // empty unit drops the space.
    std::string line = "  " + Printable(item.name) + ": ";
    if (!item.read) return line + "cannot be read\n";
    line.append(Printable(item.text));
    if (!item.unit.empty()) line.append(" ").append(Printable(item.unit));
    return line.append(" (index ").append(std::to_string(item.index)).append(")\n");
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

// Only turbo carries target and wait, matching DecodeRequest, which rejects those keys on any
// other kind.
std::string EncodeRequest(const CommandRequest& request) {
    std::string out;
    Put(out, "command", CommandName(request.kind));
    if (request.kind != CommandKind::Turbo) return out;
    Put(out, "target", TargetName(request.target));
    Put(out, "wait", Flag(request.wait));
    return out;
}

std::optional<CommandRequest> DecodeRequest(const uint8_t* data, size_t size) {
    const auto fields = DecodeFields(data, size, kMaxRequestBytes);
    // front() is reached only when DecodeFields succeeded, which always yields at least one field.
    if (!fields || fields->front().first != "command") return std::nullopt;
    const auto kind = CommandOf(fields->front().second);
    if (!kind) return std::nullopt;
    CommandRequest request;
    request.kind = *kind;
    bool targetSeen = false, waitSeen = false;
    for (size_t i = 1; i < fields->size(); ++i)
        if (!ApplyRequestField(request, (*fields)[i].first, (*fields)[i].second, targetSeen, waitSeen)) return std::nullopt;
    // A turbo request without a target fails; wait may be left out.
    if (request.kind == CommandKind::Turbo && !targetSeen) return std::nullopt;
    return request;
}

// Lines go out as result, pid, messages, the six flags, profile, each item's six lines, then the
// not-taken names. Because result and pid come first, a capped answer still decodes unless the
// limit is smaller than they are.
std::string EncodeAnswer(const CommandAnswer& answer) {
    CappedLines out;
    out.Put("result", ResultName(answer.result));
    out.Put("pid", std::to_string(answer.pid));
    for (const std::string& message : answer.messages) out.Put("message", message);
    if (!answer.status) return out.Text();
    const ProgramStatus& s = *answer.status;
    for (const auto& [key, on] : {std::pair{"turbo", s.turboOn}, {"turbobutton", s.turboButton}, {"profilefile", s.profileIsFile},
                                  {"osd", s.osd}, {"statuswindow", s.statusWindow}, {"switching", s.switching}})
        out.Put(key, Flag(on));
    out.Put("profile", s.profile);
    for (const ItemStatus& item : s.items) {
        // The item line goes first in each group, since ApplyItemField writes to the last item
        // begun.
        out.Put("item", HexId(item.id));
        out.Put("itemread", Flag(item.read));
        out.Put("itemindex", std::to_string(item.index));
        out.Put("itemtext", item.text);
        out.Put("itemunit", item.unit);
        out.Put("itemname", item.name);
    }
    for (const std::string& name : s.notTaken) out.Put("nottaken", name);
    return out.Text();
}

// Keys may come in any order, except that item fields must follow their item line; result and pid
// must each appear exactly once.
std::optional<CommandAnswer> DecodeAnswer(const uint8_t* data, size_t size) {
    const auto fields = DecodeFields(data, size, kMaxAnswerBytes);
    if (!fields) return std::nullopt;
    CommandAnswer answer;
    bool resultSeen = false, pidSeen = false;
    for (const auto& [key, value] : *fields)
        if (!ApplyAnswerField(answer, key, value, resultSeen, pidSeen)) return std::nullopt;
    if (!resultSeen || !pidSeen) return std::nullopt;
    return answer;
}

int ExitCodeOf(AnswerResult result) {
    switch (result) {
    case AnswerResult::Done: return kExitDone;
    case AnswerResult::Refused: return kExitRefused;
    case AnswerResult::NotTaken: return kExitNotTaken;
    // BadRequest shares the usage exit code.
    case AnswerResult::BadRequest: return kExitUsage;
    }
    return kExitUsage;
}

// Command names match in any case and with /, - or --. Help, start, settings and exit accept
// nothing after them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError("no command");
    const std::string command = SwitchName(args[0]);
    if (command.empty()) return UsageError(Quoted(args[0]) + " is not a command");
    const bool alone = args.size() == 1;
    if (command == "?" || command == "h" || command == "help")
        return alone ? Parsed(CommandLineAction::Help) : UsageError("/? takes nothing more");
    if (command == "start") return alone ? Parsed(CommandLineAction::Start) : UsageError("/start takes nothing more");
    if (command == "turbo") return ParseTurbo(args);
    if (command == "status") return ParseStatus(args);
    if (command == "settings" || command == "exit") {
        if (!alone) return UsageError(std::string("/").append(command).append(" takes nothing more"));
        return Parsed(CommandLineAction::Request, command == "exit" ? CommandKind::Exit : CommandKind::Settings);
    }
    return UsageError("unknown command " + Quoted(args[0]));
}

std::string UsageText() {
    // The exit-code numbers in this text are literal, written apart from the kExit constants the
    // code returns.
    return "Usage: Vantor.exe [command]\r\n"
           "Without a command Vantor starts in the notification area (one copy per user session).\r\n"
           "A command talks to the copy running in this session and ends:\r\n"
           "  /start                   start Vantor unless it is running\r\n"
           "  /turbo on|off|toggle     switch turbo as the tray menu does; waits for the switch\r\n"
           "         [/nowait]         to finish, or returns once it has begun\r\n"
           "  /status [/json]          turbo, the button's role, the settings and the board's values\r\n"
           "  /settings                open the settings dialog\r\n"
           "  /exit                    end Vantor (after a switch under way)\r\n"
           "  /?                       this text\r\n"
           "Exit codes: 0 done, 1 Vantor is not running, 2 usage, 3 refused (button role, or a\r\n"
           "switch under way), 4 switched but items did not take, 5 no answer in time.\r\n";
}

// Built with \n and converted to \r\n at the end, so every line, item lines included, ends the
// same way.
std::string StatusText(const ProgramStatus& s, uint32_t pid) {
    std::string text = "Vantor: running (process " + std::to_string(pid) + ")\n";
    text += "Turbo: " + OnOff(s.turboOn) + "\n";
    text += std::string("Button role: ") + (s.turboButton ? "turbo button" : "power button") + "\n";
    text += std::string("Turbo profile: ") + (s.profileIsFile ? "file " : "preset ") + JsonString(s.profile) + "\n";
    text += "On-screen display: " + OnOff(s.osd) + "\n";
    text += "Status window: " + OnOff(s.statusWindow) + "\n";
    text += std::string("Switch under way: ") + (s.switching ? "yes" : "no") + "\n";
    text += "Board values in force:\n";
    for (const ItemStatus& item : s.items) text += ItemLine(item);
    std::string notTaken;
    // Names are joined with ", "; with none, the line says "none".
    for (const std::string& name : s.notTaken) notTaken.append(notTaken.empty() ? "" : ", ").append(Printable(name));
    text += "Not taken at the last switch: " + (notTaken.empty() ? std::string("none") : notTaken) + "\n";
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

std::string StatusJson(const ProgramStatus& s, uint32_t pid) {
    // One line of JSON ending in \r\n. The role is "turbo" or "power", and the profile is an
    // object whose kind is file or preset.
    std::string json = "{\"running\":true,\"pid\":" + std::to_string(pid) + ",\"turbo\":" + JsonBool(s.turboOn) +
                       ",\"role\":" + (s.turboButton ? "\"turbo\"" : "\"power\"") + ",\"profile\":{\"kind\":" +
                       (s.profileIsFile ? "\"file\"" : "\"preset\"") + ",\"name\":" + JsonString(s.profile) +
                       "},\"osd\":" + JsonBool(s.osd) + ",\"statusWindow\":" + JsonBool(s.statusWindow) +
                       ",\"switching\":" + JsonBool(s.switching) + ",\"items\":[";
    for (size_t i = 0; i < s.items.size(); ++i) json.append(i == 0 ? "" : ",").append(ItemJson(s.items[i]));
    json += "],\"notTaken\":[";
    for (size_t i = 0; i < s.notTaken.size(); ++i) json.append(i == 0 ? "" : ",").append(JsonString(s.notTaken[i]));
    return json + "]}\r\n";
}

// What a /status /json caller gets on standard output when no copy runs.
std::string NotRunningJson() { return "{\"running\":false}\r\n"; }
