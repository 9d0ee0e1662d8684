#pragma once
// The shipped virtual board (sim/VdAcpiBoard.txt) read natively, and what the programs would see
// of its overclocking group. Needs VANTOR_SOURCE_DIR and the sim_board library.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "oc/ClOcProfileFormat.h"
#include "sim/VirtualBoard.h"

inline vboard::Board ShippedBoard() {
    std::ifstream in(VANTOR_SOURCE_DIR "/sim/VdAcpiBoard.txt");
    std::stringstream text;
    text << in.rdbuf();
    vboard::Board board;
    std::string error;
    vboard::ParseBoard(text.str(), board, error);
    return board;
}

inline bool VisibleOcItem(const vboard::BoardItem& item) { return item.id >> 24 == 3 && (item.flags & 0x40000000) == 0; }

// The visible items of the overclocking group with their choices, as the programs list them.
inline std::vector<OcItemLimit> OcLimits(const vboard::Board& board) {
    std::vector<OcItemLimit> limits;
    for (const vboard::BoardItem& item : board.items)
        if (VisibleOcItem(item)) limits.push_back({item.id, item.IndexCount()});
    return limits;
}

// What a save of the board at power-on holds, one pair per visible overclocking item.
inline ClOcItemValueList PowerOnProfile(const vboard::Board& board) {
    ClOcItemValueList pairs;
    for (const vboard::BoardItem& item : board.items)
        if (VisibleOcItem(item)) pairs.push_back({item.id, item.index});
    return pairs;
}
