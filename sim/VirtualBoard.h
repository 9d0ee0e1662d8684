#pragma once
// The virtual board behind the VdAcpi.dll stand-in: its description (parsed from the board file,
// see README.md), its state (the current index of every item) and what the interface's calls do
// with them. Free of Windows: the DLL adds files, the named mutex and the journal.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vboard {

enum class ItemKind { Number, String, Boolean };

struct BoardItem {
    uint32_t id = 0;
    std::string name;
    uint32_t flags = 0;
    uint32_t index = 0;  // at power-on
    int32_t base = 0;
    int32_t exponent = 0;
    int32_t step = 1;
    uint32_t count = 0;
    std::vector<std::string> extras;
    std::vector<std::string> choices;
    uint32_t selector = 0;  // non-zero: the item holds one value per entry of this selector item
    bool failRead = false;
    bool failWrite = false;
    bool failInfo = false;

    ItemKind Kind() const;
    // Indexes a write may set: the choices, 0 and 1 for a boolean item.
    uint32_t IndexCount() const;
};

struct Preset {
    uint32_t item = 0;
    uint32_t level = 0;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

struct Board {
    std::vector<BoardItem> items;
    std::vector<Preset> presets;
    std::vector<uint32_t> failedGroups;

    const BoardItem* Find(uint32_t id) const;
    bool IsSelector(uint32_t id) const;
};

// False with "line N: what is wrong" when the text is not a valid board description.
bool ParseBoard(std::string_view text, Board& board, std::string& error);

// Selecting this entry makes the next write of a per-entry item reach every entry.
constexpr uint32_t kAllEntries = 255;

// Item id -> current indexes (one per entry for a per-entry item).
using BoardState = std::map<uint32_t, std::vector<uint32_t>>;

BoardState InitialState(const Board& board);
std::string EncodeState(const BoardState& state);
// Takes from `text` every line that names an item of the board with values it can hold.
void DecodeState(std::string_view text, const Board& board, BoardState& state);

class VirtualBoard {
public:
    VirtualBoard(const Board& board, BoardState& state) : m_board(board), m_state(state) {}

    // Empty when the group cannot be opened: unknown, or failed on purpose.
    std::vector<uint8_t> GroupPackage(uint32_t group) const;
    // Empty when the item is unknown or its record fails on purpose.
    std::vector<uint8_t> ItemRecord(uint32_t id) const;
    bool Read(uint32_t id, uint32_t& value) const;
    // Refuses unknown items, indexes outside the choices and the wrong mode, as the BIOS does.
    bool Write(uint32_t id, uint32_t value, uint32_t mode);
    // Words of a preset: unused word, then id/value pairs, then an id of -1. Empty when unknown.
    std::vector<uint32_t> ChoiceItems(uint32_t id, uint32_t level) const;

private:
    uint32_t Current(const BoardItem& item) const;
    uint32_t SelectedEntry(const BoardItem& item) const;

    const Board& m_board;
    BoardState& m_state;
};

}  // namespace vboard
