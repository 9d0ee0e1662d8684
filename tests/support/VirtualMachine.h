#pragma once
// A private virtual board for one test, with the Lull.dll stand-in's state beside it, and
// readers for what the stand-ins recorded.
#include "support/WineBoard.h"

#include <string>
#include <vector>

#include "kiln/veld/Source/VdAcpiExports.h"

class VirtualMachine : public BoardFiles {
public:
    explicit VirtualMachine(const std::string& boardText = DefaultBoardText()) : BoardFiles(boardText) {}
    ~VirtualMachine() {
        for (const std::string& f : {LullPath(), LullPath() + ".journal", TurboStatePath(), TurboStatePath() + ".tmp",
                                     TurboStatePath() + ".bad", TurboStatePath() + ".2.bad", TurboStatePath() + ".3.bad"})
            DeleteFileA(f.c_str());
    }

    // Where an engine under test keeps its turbo state (the program keeps its own in the user's folder).
    std::string TurboStatePath() const { return StatePath() + ".turbo"; }

    std::string LullPath() const { return StatePath() + ".lull"; }
    // The stand-in's state as it reads it ("support 1", "level 0", ...).
    void SetLullState(const std::string& text) const { std::ofstream(LullPath(), std::ios::binary) << text; }
    std::string LullState() const { return ReadTextFile(LullPath()); }
    // The calls that changed something, one per line ("LullInit", "SetPowerButtonSetting 0 0x80000000").
    std::vector<std::string> LullJournal() const {
        std::istringstream in(ReadTextFile(LullPath() + ".journal"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void ClearLullJournal() const { DeleteFileA((LullPath() + ".journal").c_str()); }

    // Accepted item writes (mode 2) since the journal was last cleared: what changed on the board.
    std::vector<JournalEntry> ValueWrites() const {
        std::vector<JournalEntry> writes;
        for (const JournalEntry& e : Journal())
            if (e.mode == 2 && e.accepted) writes.push_back(e);
        return writes;
    }
};

inline uint32_t BoardValue(uint32_t id) {
    uint32_t value = 0xDEADBEEF;
    AcpiGetItemValue(id, &value);
    return value;
}

inline std::string TestProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full(path);
    return full.substr(0, full.rfind('\\') + 1);
}
