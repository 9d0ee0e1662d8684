// The board maker's system-control service on the virtual board: serves the pipe
// "VELD SYSTEM CONTROL PIPE" one client at a time, appends every request it receives to a log,
// and answers with the 32-bit word 1 unless told otherwise.
//
//   vdsysctrl [--log FILE] [--answer N] [--late MS] [--reply short|long] [--refuse]
//
//   --log FILE     the log (default: vdsysctrl.log beside the tool); one line per request:
//                  "request <bytes> <word> <word> ..." with the words in hex
//   --answer N     the word to answer (default 1)
//   --late MS      wait that long before answering
//   --reply short  answer 2 bytes; --reply long: 8192 bytes (the word, then zeros)
//   --refuse       read the request, log it, and hang up without an answer
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "oc/SysCtrlRequest.h"
#include "sim/SimFiles.h"

namespace {

struct Options {
    std::string log;
    uint32_t answer = 1;
    DWORD lateMs = 0;
    size_t replySize = 4;
    bool refuse = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    options.log = simfiles::ModuleFolder(nullptr) + "vdsysctrl.log";
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--refuse") options.refuse = true;
        else if (!value) return false;
        else if (option == "--log") options.log = value;
        else if (option == "--answer") options.answer = uint32_t(std::strtoul(value, nullptr, 0));
        else if (option == "--late") options.lateMs = DWORD(std::strtoul(value, nullptr, 0));
        else if (option == "--reply" && std::strcmp(value, "short") == 0) options.replySize = 2;
        else if (option == "--reply" && std::strcmp(value, "long") == 0) options.replySize = 8192;
        else return false;
        if (option != "--refuse") ++i;
    }
    return true;
}

void LogRequest(const std::string& log, const std::vector<uint8_t>& request) {
    std::string line = "request " + std::to_string(request.size());
    for (size_t at = 0; at + 4 <= request.size(); at += 4) {
        uint32_t word = 0;
        std::memcpy(&word, &request[at], 4);
        char hex[12];
        std::snprintf(hex, sizeof hex, " %08X", unsigned(word));
        line += hex;
    }
    simfiles::AppendToFile(log, line + "\n");
}

void Serve(HANDLE pipe, const Options& options) {
    std::vector<uint8_t> request(kSysCtrlReplySize);
    DWORD got = 0;
    if (!ReadFile(pipe, request.data(), DWORD(request.size()), &got, nullptr) && GetLastError() != ERROR_MORE_DATA) return;
    request.resize(got);
    LogRequest(options.log, request);
    if (options.refuse) return;
    Sleep(options.lateMs);
    std::vector<uint8_t> reply(options.replySize < 4 ? 4 : options.replySize, 0);
    std::memcpy(reply.data(), &options.answer, 4);
    DWORD written = 0;
    WriteFile(pipe, reply.data(), DWORD(options.replySize), &written, nullptr);
    FlushFileBuffers(pipe);
}

simfiles::OwnedHandle CreateInstance(const std::string& name) {
    simfiles::OwnedHandle pipe = simfiles::Own(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX,
                                                                PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                                                PIPE_UNLIMITED_INSTANCES, 8192, 8192, 0, nullptr));
    if (!pipe) std::fprintf(stderr, "vdsysctrl: cannot create the pipe (error %lu)\n", GetLastError());
    return pipe;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: vdsysctrl [--log FILE] [--answer N] [--late MS] [--reply short|long] [--refuse]\n");
        return 2;
    }
    const std::string name = std::string("\\\\.\\PIPE\\") + kSysCtrlPipeName;
    // The next instance exists before one is served and the served one is closed: with no instance
    // at all, a caller's open fails at once instead of waiting its turn.
    simfiles::OwnedHandle listening = CreateInstance(name);
    if (!listening) return 1;
    for (;;) {
        const bool connected = ConnectNamedPipe(listening.get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
        simfiles::OwnedHandle next = CreateInstance(name);
        if (!next) return 1;
        if (connected) Serve(listening.get(), options);
        DisconnectNamedPipe(listening.get());
        listening = std::move(next);
    }
}
