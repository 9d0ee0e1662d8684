// The command channel's messages and the command line, natively: what a request and an answer
// look like, what is refused, what the user types and what a script reads.
#include <gtest/gtest.h>

#include "app/CommandProtocol.h"

namespace {

// The explicit length passes embedded NUL bytes through, which the 16-byte case at the end of the
// refusal test depends on.
std::optional<CommandRequest> Request(const std::string& text) {
    return DecodeRequest(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}
// Answer texts are wrapped the same way; the decoder sees every byte of the string, including any
// NUL.
std::optional<CommandAnswer> Answer(const std::string& text) {
    return DecodeAnswer(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Items are listed in the order id, index, read, text, unit and name, as the checks below read
// them. The second item is unread, with an empty text, and it is also the one name reported as not
// taken.
ProgramStatus SampleStatus() {
    ProgramStatus s;
    s.turboOn = true;
    s.turboButton = true;
    s.profile = "Turbo 10%";
    s.osd = true;
    s.items = {{0x03010011, 110, true, "210.00", "MHz", "FSB Frequency"}, {0x03020032, 0, false, "", "V", "DRAM Voltage"}};
    s.notTaken = {"DRAM Voltage"};
    return s;
}

// Target and wait are compared only for Turbo. Other kinds may not carry those keys, as the
// refusal of "command=status\ntarget=on\n" shows.
TEST(CommandRequest, EveryRequestRoundTrips) {
    const CommandRequest requests[] = {
        {CommandKind::Status, TurboTarget::Toggle, true},  {CommandKind::Settings, TurboTarget::Toggle, true},
        {CommandKind::Exit, TurboTarget::Toggle, true},    {CommandKind::Turbo, TurboTarget::On, true},
        {CommandKind::Turbo, TurboTarget::Off, false},     {CommandKind::Turbo, TurboTarget::Toggle, true},
    };
    for (const CommandRequest& r : requests) {
        const std::string bytes = EncodeRequest(r);
        // The encoded wire text is attached to every failure in this iteration.
        SCOPED_TRACE(bytes);
        const auto back = Request(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind, r.kind);
        if (r.kind != CommandKind::Turbo) continue;
        EXPECT_EQ(back->target, r.target);
        EXPECT_EQ(back->wait, r.wait);
    }
    // This pins the exact wire form: the command line first, one key=value per line each ended by
    // \n, and the flag written as 1.
    EXPECT_EQ(EncodeRequest({CommandKind::Turbo, TurboTarget::On, true}), "command=turbo\ntarget=on\nwait=1\n");
}

TEST(CommandRequest, MalformedAndOversizedRequestsAreRefused) {
    const char* refused[] = {
        "",                                         // nothing
        "command=status",                           // no line end
        "command=reboot\n",                         // no such command
        "command=turbo\n",                          // no target
        "command=turbo\ntarget=up\n",               // no such target
        "command=turbo\ntarget=on\ntarget=off\n",   // a key twice
        "command=turbo\ntarget=on\nwait=2\n",       // not a flag
        "command=status\ntarget=on\n",              // a key the command does not take
        "target=on\ncommand=turbo\n",               // the command first
        "Command=status\n",                         // keys are lowercase
        "command=status\n\n",                       // an empty line
        "command=sta\ttus\n",                       // a control character
        "command=status\r\n",                       // a carriage return in the value
        "command=status\nx=\x80\n",                 // not ASCII
        "commandcommandcommand=status\n",           // a key too long
    };
    for (const char* text : refused) EXPECT_FALSE(Request(text).has_value()) << text;
    // A minimal well-formed request is accepted, so each refusal above comes from its single flaw.
    std::string longest = "command=status\n";
    EXPECT_TRUE(Request(longest).has_value());
    // The body alone is kMaxRequestBytes bytes, so the whole message is over the limit.
    longest = "command=turbo\ntarget=on\nwait=1\n" + std::string(kMaxRequestBytes, 'x') + "\n";
    EXPECT_FALSE(Request(longest).has_value()) << "over the limit";
    // A valid message followed by one NUL byte; a decoder that stopped at the NUL would wrongly
    // accept it.
    const std::string nul("command=status\n\0", 16);
    EXPECT_FALSE(Request(nul).has_value());
}

TEST(CommandAnswer, StatusRoundTripsAndTextsBecomeAscii) {
    CommandAnswer answer;
    answer.result = AnswerResult::NotTaken;
    answer.pid = 4242;
    answer.messages = {"Turbo is on.", "Items did not take: DRAM Voltage"};
    answer.status = SampleStatus();
    // The non-ASCII byte and the newline each come back as '?', so a text cannot break the line
    // format.
    answer.status->profile = "fast\xE9\nline";
    const std::string bytes = EncodeAnswer(answer);
    const auto back = Answer(bytes);
    ASSERT_TRUE(back.has_value()) << bytes;
    EXPECT_EQ(back->result, AnswerResult::NotTaken);
    EXPECT_EQ(back->pid, 4242u);
    EXPECT_EQ(back->messages, answer.messages);
    ASSERT_TRUE(back->status.has_value());
    EXPECT_EQ(back->status->profile, "fast??line");
    EXPECT_TRUE(back->status->turboOn);
    EXPECT_TRUE(back->status->turboButton);
    // SampleStatus never sets statusWindow, so this checks its default value after a round trip.
    EXPECT_FALSE(back->status->statusWindow);
    ASSERT_EQ(back->status->items.size(), 2u);
    EXPECT_EQ(back->status->items[0].id, 0x03010011u);
    EXPECT_EQ(back->status->items[0].index, 110u);
    EXPECT_EQ(back->status->items[0].text, "210.00");
    EXPECT_FALSE(back->status->items[1].read);
    EXPECT_EQ(back->status->notTaken, std::vector<std::string>{"DRAM Voltage"});
    // A default answer encodes without a status block. If the decode failed, value() would throw
    // and the test would report an error.
    EXPECT_FALSE(Answer(EncodeAnswer(CommandAnswer{})).value().status.has_value()) << "no status unless given";
}

TEST(CommandAnswer, MalformedAnswersAreRefused) {
    const char* refused[] = {
        "pid=1\n",                                     // no result
        "result=done\n",                               // no process
        "result=maybe\npid=1\n",                       // no such result
        "result=done\npid=99999999999\n",              // more than 32 bits
        "result=done\npid=1\nitemindex=3\n",           // an item's line before any item
        "result=done\npid=1\nitem=0x0301001G\n",       // not hexadecimal
        "result=done\npid=1\nturbo=yes\n",             // not a flag
        "result=done\npid=1\nresult=done\n",           // twice
        "result=done\npid=1\nwhatever=1\n",            // unknown
    };
    // Each text fails for the single reason given beside it.
    for (const char* text : refused) EXPECT_FALSE(Answer(text).has_value()) << text;
}

TEST(CommandAnswer, AnAnswerTooLongForTheLimitLosesItsLastLinesWhole) {
    CommandAnswer answer;
    answer.status = SampleStatus();
    // 200 long names push the encoding past kMaxAnswerBytes.
    for (int i = 0; i < 200; ++i) answer.status->notTaken.push_back("Item number " + std::to_string(i) + " with a long name");
    const std::string bytes = EncodeAnswer(answer);
    EXPECT_LE(bytes.size(), kMaxAnswerBytes);
    const auto back = Answer(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->status->items.size(), 2u);
    EXPECT_LT(back->status->notTaken.size(), 200u);
    // The items come before the names and all survive; only trailing names are dropped, and the
    // last one kept still begins as written.
    EXPECT_EQ(back->status->notTaken.back().rfind("Item number ", 0), 0u);
}

TEST(CommandAnswer, ResultsMapToTheDocumentedExitCodes) {
    EXPECT_EQ(ExitCodeOf(AnswerResult::Done), 0);
    EXPECT_EQ(ExitCodeOf(AnswerResult::Refused), 3);
    EXPECT_EQ(ExitCodeOf(AnswerResult::NotTaken), 4);
    EXPECT_EQ(ExitCodeOf(AnswerResult::BadRequest), 2);
    // Two exit codes have no AnswerResult: no running program (1) and no answer (5).
    EXPECT_EQ(kExitNotRunning, 1);
    EXPECT_EQ(kExitNoAnswer, 5);
}

TEST(CommandLine, WhatTheUserTypes) {
    const struct {
        std::vector<std::string> args;
        CommandLineAction action;
        CommandKind kind;
        TurboTarget target;
        bool wait;
        bool json;
    } cases[] = {
        {{"/?"}, CommandLineAction::Help, CommandKind::Status, TurboTarget::Toggle, true, false},
        {{"-help"}, CommandLineAction::Help, CommandKind::Status, TurboTarget::Toggle, true, false},
        {{"/START"}, CommandLineAction::Start, CommandKind::Status, TurboTarget::Toggle, true, false},
        {{"/status"}, CommandLineAction::Request, CommandKind::Status, TurboTarget::Toggle, true, false},
        {{"/status", "/JSON"}, CommandLineAction::Request, CommandKind::Status, TurboTarget::Toggle, true, true},
        {{"--status", "-json"}, CommandLineAction::Request, CommandKind::Status, TurboTarget::Toggle, true, true},
        {{"/turbo", "on"}, CommandLineAction::Request, CommandKind::Turbo, TurboTarget::On, true, false},
        {{"/turbo", "OFF", "/nowait"}, CommandLineAction::Request, CommandKind::Turbo, TurboTarget::Off, false, false},
        {{"/Turbo", "/toggle"}, CommandLineAction::Request, CommandKind::Turbo, TurboTarget::Toggle, true, false},
        {{"/settings"}, CommandLineAction::Request, CommandKind::Settings, TurboTarget::Toggle, true, false},
        {{"/exit"}, CommandLineAction::Request, CommandKind::Exit, TurboTarget::Toggle, true, false},
    };
    // Options accept "/", "-" and "--" in any case. The turbo target may be written bare or with a
    // slash, and /nowait clears wait.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.action, c.action) << parsed.error;
        // Help and Start carry no request, so only the action is checked for them.
        if (c.action != CommandLineAction::Request) continue;
        EXPECT_EQ(parsed.request.kind, c.kind);
        EXPECT_EQ(parsed.json, c.json);
        if (c.kind != CommandKind::Turbo) continue;
        EXPECT_EQ(parsed.request.target, c.target);
        EXPECT_EQ(parsed.request.wait, c.wait);
    }
}

TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
    const std::vector<std::vector<std::string>> wrong = {
        {},           {"status"},           {"/reboot"},          {"/turbo"},          {"/turbo", "up"},
        {"/turbo", "on", "/wait"}, {"/turbo", "on", "/nowait", "x"}, {"/status", "/xml"}, {"/exit", "now"},
        {"/start", "/json"}, {"/?", "/status"},
    };
    // Wrong inputs include no arguments, a word without a prefix, unknown or missing targets,
    // /wait, trailing extra words, /xml, /json after /start, and help combined with another
    // option. Each must give a non-empty error message.
    for (const auto& args : wrong) {
        const ParsedCommandLine parsed = ParseCommandLine(args);
        EXPECT_EQ(parsed.action, CommandLineAction::UsageError) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(parsed.error.empty());
    }
    // The message quotes the word it did not understand.
    EXPECT_NE(ParseCommandLine({"/turbo", "sideways"}).error.find("sideways"), std::string::npos);
}

TEST(CommandOutput, StatusTextAndJsonNameEverything) {
    const ProgramStatus s = SampleStatus();
    const std::string text = StatusText(s, 4242);
    for (const char* line : {"Vantor: running (process 4242)\r\n", "Turbo: on\r\n", "Button role: turbo button\r\n",
                             "Turbo profile: preset \"Turbo 10%\"\r\n", "On-screen display: on\r\n", "Status window: off\r\n",
                             "Switch under way: no\r\n", "  FSB Frequency: 210.00 MHz (index 110)\r\n",
                             "  DRAM Voltage: cannot be read\r\n", "Not taken at the last switch: DRAM Voltage\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Item ids are written as "0x" plus eight hex digits. An unread item has null for index, value
    // and text but keeps its unit. The value is the text read as a number.
    EXPECT_EQ(StatusJson(s, 4242),
              "{\"running\":true,\"pid\":4242,\"turbo\":true,\"role\":\"turbo\",\"profile\":{\"kind\":\"preset\","
              "\"name\":\"Turbo 10%\"},\"osd\":true,\"statusWindow\":false,\"switching\":false,\"items\":["
              "{\"id\":\"0x03010011\",\"name\":\"FSB Frequency\",\"index\":110,\"value\":210.00,\"text\":\"210.00\",\"unit\":\"MHz\"},"
              "{\"id\":\"0x03020032\",\"name\":\"DRAM Voltage\",\"index\":null,\"value\":null,\"text\":null,\"unit\":\"V\"}],"
              "\"notTaken\":[\"DRAM Voltage\"]}\r\n");
    EXPECT_EQ(NotRunningJson(), "{\"running\":false}\r\n");
}

TEST(CommandOutput, JsonQuotesAndNumbersAreSafe) {
    ProgramStatus s;
    s.profileIsFile = true;
    s.profile = "my \"fast\" \\ profile";
    s.items = {{1, 0, true, "Auto", "", "Mode"}, {2, 3, true, "-1.5", "V", "Offset"}, {3, 1, true, "1.", "V", "Odd"}};
    const std::string json = StatusJson(s, 1);
    // Quotes and backslashes in the profile name are escaped with a backslash.
    EXPECT_NE(json.find("\"kind\":\"file\",\"name\":\"my \\\"fast\\\" \\\\ profile\""), std::string::npos);
    // A value is a number only when the whole text is one: "Auto" and "1." give null, while "-1.5"
    // gives -1.5.
    EXPECT_NE(json.find("\"value\":null,\"text\":\"Auto\""), std::string::npos);
    EXPECT_NE(json.find("\"value\":-1.5,"), std::string::npos);
    EXPECT_NE(json.find("\"value\":null,\"text\":\"1.\""), std::string::npos);
    // The plain-text output escapes the quoted profile name the same way as the JSON.
    EXPECT_NE(StatusText(s, 1).find("Turbo profile: file \"my \\\"fast\\\" \\\\ profile\""), std::string::npos);
}

}  // namespace
