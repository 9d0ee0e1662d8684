#pragma once
// Holds back the board writes of every other process (and thread) from construction until
// Release: a switch begun meanwhile stays under way at its first write, whatever the machine's
// load, so what the program says during a switch is checked without racing the switch.
#include <optional>

#include "sim/SimFiles.h"

class BoardWriteHold {
public:
    BoardWriteHold() : m_gate(std::in_place, simfiles::kBoardWriteGate) {}
    void Release() { m_gate.reset(); }

private:
    std::optional<simfiles::NamedLock> m_gate;
};
