// Any text as a board file and as a state file: parsing never crashes, and a board that parses
// answers every interface call within its own rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/AcpiPackage.h"
#include "sim/VirtualBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t split = all.find('\f');
    const std::string_view boardText = all.substr(0, split);
    const std::string_view stateText = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);

    vboard::Board board;
    std::string error;
    if (!vboard::ParseBoard(boardText, board, error)) return 0;
    vboard::BoardState state = vboard::InitialState(board);
    vboard::DecodeState(stateText, board, state);
    vboard::VirtualBoard vb(board, state);
    for (const vboard::BoardItem& item : board.items) {
        const std::vector<uint8_t> record = vb.ItemRecord(item.id);
        if (!record.empty() && acpipkg::ElementCount(record.data()) < 4) std::abort();
        uint32_t value = 0;
        if (vb.Read(item.id, value) && value >= item.IndexCount() && !board.IsSelector(item.id)) std::abort();
        vb.Write(item.id, item.IndexCount() - 1, board.IsSelector(item.id) ? 1 : 2);
        vb.GroupPackage(item.id >> 24);
        vb.ChoiceItems(item.id, 0);
    }
    return 0;
}
