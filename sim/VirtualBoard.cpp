/*
 * Parses the text board description into items, presets and faults, keeps the per-item state in a
 * text form, and answers the interface's calls. ParseBoard splits each line into words, hands it
 * by its first word to the item, preset or fault parser, and checks the selector links once every
 * line is in. InitialState, EncodeState and DecodeState build the state map and convert it to and
 * from text. VirtualBoard works on a Board and a BoardState owned by the caller: reads and writes
 * go through the entry currently chosen by the item's selector, and group and item queries come
 * back as acpipkg packages. A fault line can only name an item listed on an earlier line.
 */
#include "sim/VirtualBoard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "sim/AcpiPackage.h"

namespace vboard {

namespace {

// Write demands mode 1 for an item that some item names in entries=, and mode 2 for every other
// item.
constexpr uint32_t kModeSelector = 1;
constexpr uint32_t kModeItem = 2;

ItemKind KindOf(uint32_t id) {
    // Bits 16 to 19 of the id pick the kind: 0x01070005 has 7 there and is boolean, 0x01080001 has
    // 8 and is a string, and all else is a number.
    switch ((id >> 16) & 0xF) {
        case 7: return ItemKind::Boolean;
        case 8: return ItemKind::String;
        default: return ItemKind::Number;
    }
}

// --- board text -----------------------------------------------------------------------------

// Words of a line; a quoted string (no quote inside) is one word, also after "key=".
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
    // Space, tab and CR separate words, so CRLF text splits like LF text. A '#' starts a comment
    // only where a word would begin; inside a word or a quote it is kept.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
        if (line[i] == '#') break;
        std::string word;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                const size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                // The quotes stay in the word so that Unquote can tell a quoted value; extra="a b"
                // is one word, quotes included.
                word.append(line.substr(i, close - i + 1));
                i = close + 1;
            } else {
                word += line[i++];
            }
        }
        words.push_back(word);
    }
    return true;
}

bool Unquote(const std::string& word, std::string& text) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
    text = word.substr(1, word.size() - 2);
    return true;
}

bool ParseInt(const std::string& word, int64_t low, int64_t high, int64_t& value) {
    if (word.empty()) return false;
    const char* begin = word.c_str();
    // A sign is skipped before looking for "0x", so "-0x10" is read in base 16 as -16, while "010"
    // is decimal 10.
    const size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
    const bool hex = word.compare(digits, 2, "0x") == 0 || word.compare(digits, 2, "0X") == 0;
    char* end = nullptr;
    errno = 0;
    // Decimal or 0x hexadecimal: a leading zero does not make a number octal.
    const long long v = std::strtoll(begin, &end, hex ? 16 : 10);
    // Trailing text such as "12abc" leaves *end on 'a' and fails; out-of-range input sets errno.
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    value = v;
    return true;
}

bool ParseU32(const std::string& word, uint32_t& value) {
    int64_t v = 0;
    // "-1" is refused here rather than wrapped to 0xFFFFFFFF.
    if (!ParseInt(word, 0, 0xFFFFFFFFll, v)) return false;
    value = uint32_t(v);
    return true;
}

bool ParseS32(const std::string& word, int64_t low, int64_t high, int32_t& value) {
    int64_t v = 0;
    if (!ParseInt(word, low, high, v)) return false;
    value = int32_t(v);
    return true;
}

// -8388608 to 8388607: ItemRecord packs base and step into the low 24 bits of a word.
constexpr int64_t kMin24 = -(1 << 23), kMax24 = (1 << 23) - 1;

// One "key=value" or bare key of an item line; false with a reason.
bool ApplyItemKey(const std::string& word, BoardItem& item, std::string& why) {
    const size_t eq = word.find('=');
    // A key without "=" gets an empty value, so a bare "index" fails as a bad value.
    const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
    bool ok = false;
    // Only the bare form is accepted; "hidden=1" falls to unknown key. A later flags= assigns the
    // whole word and so clears this bit.
    if (key == "hidden" && eq == std::string::npos) {
        item.flags |= 0x40000000;
        ok = true;
    } else if (key == "index") ok = ParseU32(value, item.index);
    else if (key == "flags") ok = ParseU32(value, item.flags);
    else if (key == "count") ok = ParseU32(value, item.count);
    else if (key == "base") ok = ParseS32(value, kMin24, kMax24, item.base);
    else if (key == "step") ok = ParseS32(value, kMin24, kMax24, item.step);
    else if (key == "exp") ok = ParseS32(value, -128, 127, item.exponent);
    else if (key == "entries") ok = ParseU32(value, item.selector);
    else if (key == "extra" || key == "choice") {
        // Repeated extra and choice keys accumulate in order. Repeated scalar keys keep the last
        // value.
        std::string text;
        ok = Unquote(value, text);
        (key == "extra" ? item.extras : item.choices).push_back(text);
    } else {
        why = "unknown item key '" + key + "'";
        return false;
    }
    if (!ok) why = "bad value in '" + word + "'";
    return ok;
}

bool CheckItem(const BoardItem& item, std::string& why) {
    // Only the first broken rule is reported. A number item needs count plus extras above index:
    // count=3 with one extra allows index 0 to 3, and count=0 with no extras allows none.
    const ItemKind kind = item.Kind();
    if (kind != ItemKind::Number && (item.count || !item.extras.empty()))
        why = "count and extra belong to number items (type other than 7 and 8)";
    else if (kind != ItemKind::String && !item.choices.empty())
        why = "choice belongs to string items (type 8)";
    else if (kind == ItemKind::String && item.choices.empty())
        why = "a string item needs at least one choice";
    else if (item.index >= item.IndexCount())
        why = "index is outside the item's choices";
    return why.empty();
}

bool ParseItemLine(const std::vector<std::string>& words, Board& board, std::string& why) {
    BoardItem item;
    // Word 0 is "item"; the id and the quoted name are positional and come before any keys.
    if (words.size() < 3 || !ParseU32(words[1], item.id) || !Unquote(words[2], item.name)) {
        why = "expected: item <id> \"<name>\" key=value...";
        return false;
    }
    // A duplicate id is refused before its keys are read.
    if (board.Find(item.id)) {
        why = "item listed twice";
        return false;
    }
    for (size_t i = 3; i < words.size(); ++i)
        if (!ApplyItemKey(words[i], item, why)) return false;
    if (!CheckItem(item, why)) return false;
    board.items.push_back(item);
    return true;
}

bool ParsePresetLine(const std::vector<std::string>& words, Board& board, std::string& why) {
    Preset preset;
    // The preset's item id is not checked against the listed items; ChoiceItems uses the first
    // preset that matches.
    if (words.size() < 3 || !ParseU32(words[1], preset.item) || !ParseU32(words[2], preset.level)) {
        why = "expected: preset <item id> <level> <id>=<value>...";
        return false;
    }
    for (size_t i = 3; i < words.size(); ++i) {
        const size_t eq = words[i].find('=');
        uint32_t id = 0, value = 0;
        if (eq == std::string::npos || !ParseU32(words[i].substr(0, eq), id) || !ParseU32(words[i].substr(eq + 1), value)) {
            why = "bad pair '" + words[i] + "'";
            return false;
        }
        preset.pairs.emplace_back(id, value);
    }
    board.presets.push_back(preset);
    return true;
}

bool ParseFaultLine(const std::vector<std::string>& words, Board& board, std::string& why) {
    uint32_t n = 0;
    // A fault line has exactly three words. A group number is taken as it is, without being
    // checked against any item.
    if (words.size() != 3 || !ParseU32(words[2], n)) {
        why = "expected: fault group|read|write|info <number>";
        return false;
    }
    if (words[1] == "group") {
        board.failedGroups.push_back(n);
        return true;
    }
    // Only items from earlier lines are searched, so a fault must follow its item.
    BoardItem* item = nullptr;
    for (BoardItem& candidate : board.items)
        if (candidate.id == n) item = &candidate;
    if (!item) {
        why = "fault names an item not listed before it";
        return false;
    }
    if (words[1] == "read") item->failRead = true;
    else if (words[1] == "write") item->failWrite = true;
    else if (words[1] == "info") item->failInfo = true;
    else {
        why = "unknown fault '" + words[1] + "'";
        return false;
    }
    return true;
}

// Checked after every line is in, so a selector may come after the items that use it. It must be a
// number item without entries= of its own, which also refuses an item that names itself.
bool CheckSelectors(const Board& board, std::string& why) {
    for (const BoardItem& item : board.items) {
        if (!item.selector) continue;
        const BoardItem* selector = board.Find(item.selector);
        if (!selector || selector->selector || selector->Kind() != ItemKind::Number) {
            why = "entries of item " + std::to_string(item.id) + " must name a listed number item";
            return false;
        }
    }
    return true;
}

// --- state ----------------------------------------------------------------------------------

uint32_t EntryCount(const Board& board, const BoardItem& item) {
    // A per-entry item holds one value per selector index (count=4 gives 4 entries); any other
    // item holds one.
    const BoardItem* selector = item.selector ? board.Find(item.selector) : nullptr;
    return selector ? selector->IndexCount() : 1;
}

bool Fits(const Board& board, const BoardItem& item, uint32_t value) {
    // kAllEntries (255) is accepted only by a selector item, even above its IndexCount: a selector
    // with count=4 takes 0 to 3 and 255.
    return value < item.IndexCount() || (board.IsSelector(item.id) && value == kAllEntries);
}

}  // namespace

ItemKind BoardItem::Kind() const { return KindOf(id); }

uint32_t BoardItem::IndexCount() const {
    switch (Kind()) {
        case ItemKind::Boolean: return 2;
        case ItemKind::String: return uint32_t(choices.size());
        // A number item's indexes cover its counted values then its extras: count=3 with two
        // extras gives 5.
        default: return count + uint32_t(extras.size());
    }
}

const BoardItem* Board::Find(uint32_t id) const {
    for (const BoardItem& item : items)
        if (item.id == id) return &item;
    return nullptr;
}

bool Board::IsSelector(uint32_t id) const {
    return std::any_of(items.begin(), items.end(), [id](const BoardItem& item) { return item.selector == id; });
}

bool ParseBoard(std::string_view text, Board& board, std::string& error) {
    // On failure the board keeps the lines parsed before the bad one.
    board = Board();
    std::vector<std::string> words;
    size_t lineNumber = 0;
    // `<=` also visits the last line when no newline ends it. The increment runs on continue too,
    // so lineNumber stays right after blank lines.
    for (size_t start = 0; start <= text.size(); ++lineNumber) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string why;
        if (!SplitWords(line, words)) why = "unterminated quote";
        else if (words.empty()) continue;
        else if (words[0] == "item") ParseItemLine(words, board, why);
        else if (words[0] == "preset") ParsePresetLine(words, board, why);
        else if (words[0] == "fault") ParseFaultLine(words, board, why);
        else why = "unknown keyword '" + words[0] + "'";
        if (!why.empty()) {
            error = "line " + std::to_string(lineNumber + 1) + ": " + why;
            return false;
        }
    }
    return CheckSelectors(board, error);
}

BoardState InitialState(const Board& board) {
    BoardState state;
    // Every entry starts at the power-on index: index=2 with 4 entries gives {2,2,2,2}.
    for (const BoardItem& item : board.items) state[item.id].assign(EntryCount(board, item), item.index);
    return state;
}

std::string EncodeState(const BoardState& state) {
    // SplitWords drops this '#' line, so DecodeState skips it.
    std::string out = "# item id, then its index (one per entry for a per-entry item)\n";
    for (const auto& [id, values] : state) {
        char hex[16];
        // std::map yields the ids in ascending order.
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(id));
        out += hex;
        for (uint32_t v : values) out += ' ' + std::to_string(v);
        out += '\n';
    }
    return out;
}

void DecodeState(std::string_view text, const Board& board, BoardState& state) {
    std::vector<std::string> words;
    // Bad lines are skipped without error. An item with no accepted line keeps its InitialState
    // values.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        uint32_t id = 0;
        if (!SplitWords(line, words) || words.empty() || !ParseU32(words[0], id)) continue;
        const BoardItem* item = board.Find(id);
        // The entry count must match the current description, so a saved line is dropped once its
        // selector's count changes.
        if (!item || words.size() - 1 != EntryCount(board, *item)) continue;
        std::vector<uint32_t> values(words.size() - 1);
        bool ok = true;
        // One value out of range drops the whole line.
        for (size_t i = 0; i < values.size() && ok; ++i) ok = ParseU32(words[i + 1], values[i]) && Fits(board, *item, values[i]);
        if (ok) state[id] = values;
    }
}

// --- the interface ----------------------------------------------------------------------------

uint32_t VirtualBoard::SelectedEntry(const BoardItem& item) const {
    const auto it = m_state.find(item.selector);
    // A selector has no selector of its own, so its chosen entry is its value at entry 0.
    return it == m_state.end() || it->second.empty() ? 0 : it->second[0];
}

uint32_t VirtualBoard::Current(const BoardItem& item) const {
    const std::vector<uint32_t>& values = m_state.at(item.id);
    const uint32_t entry = item.selector ? SelectedEntry(item) : 0;
    // When the selector holds 255 the read falls back to entry 0.
    return entry < values.size() ? values[entry] : values[0];
}

std::vector<uint8_t> VirtualBoard::GroupPackage(uint32_t group) const {
    // A group listed in a fault line yields an empty package. The group is the id's top byte, so
    // 0x01070005 is in group 1.
    if (std::count(m_board.failedGroups.begin(), m_board.failedGroups.end(), group)) return {};
    acpipkg::PackageBuilder package;
    bool any = false;
    for (const BoardItem& item : m_board.items) {
        if (item.id >> 24 != group) continue;
        package.AddInt(item.id);
        any = true;
    }
    // A group with no items is also empty, which looks the same as a fault.
    return any ? package.Bytes() : std::vector<uint8_t>();
}

std::vector<uint8_t> VirtualBoard::ItemRecord(uint32_t id) const {
    const BoardItem* item = m_board.Find(id);
    if (!item || item->failInfo) return {};
    acpipkg::PackageBuilder record;
    record.AddInt(item->id);
    record.AddString(item->name);
    record.AddInt(item->flags);
    record.AddInt(Current(*item));
    switch (item->Kind()) {
        case ItemKind::Number:
            // The exponent goes in the top 8 bits and the base in the low 24: exp=-2 with base=100
            // gives 0xFE000064.
            record.AddInt(uint32_t(item->exponent) << 24 | (uint32_t(item->base) & 0xFFFFFF));
            record.AddInt(uint32_t(item->step) & 0xFFFFFF);
            record.AddInt(item->count);
            // The extras count and their strings are added only when extras exist.
            if (item->extras.empty()) break;
            record.AddInt(uint32_t(item->extras.size()));
            for (const std::string& text : item->extras) record.AddString(text);
            break;
        case ItemKind::String:
            record.AddInt(uint32_t(item->choices.size()));
            for (const std::string& text : item->choices) record.AddString(text);
            break;
        case ItemKind::Boolean:
            break;
    }
    return record.Bytes();
}

bool VirtualBoard::Read(uint32_t id, uint32_t& value) const {
    const BoardItem* item = m_board.Find(id);
    if (!item || item->failRead) return false;
    value = Current(*item);
    return true;
}

bool VirtualBoard::Write(uint32_t id, uint32_t value, uint32_t mode) {
    const BoardItem* item = m_board.Find(id);
    // The value is checked before the mode, so a value out of range is refused whatever the mode.
    if (!item || item->failWrite || !Fits(m_board, *item, value)) return false;
    if (mode != (m_board.IsSelector(id) ? kModeSelector : kModeItem)) return false;
    std::vector<uint32_t>& values = m_state.at(id);
    const uint32_t entry = item->selector ? SelectedEntry(*item) : 0;
    // With the selector at 255, every entry takes the value: 4 entries written with 1 give
    // {1,1,1,1}.
    if (entry == kAllEntries) values.assign(values.size(), value);
    else if (entry < values.size()) values[entry] = value;
    return true;
}

std::vector<uint32_t> VirtualBoard::ChoiceItems(uint32_t id, uint32_t level) const {
    for (const Preset& preset : m_board.presets) {
        if (preset.item != id || preset.level != level) continue;
        // Pairs (0x10,1) and (0x11,2) give {2, 0x10, 1, 0x11, 2, 0xFFFFFFFF}.
        std::vector<uint32_t> words{uint32_t(preset.pairs.size())};
        for (const auto& [item, value] : preset.pairs) {
            words.push_back(item);
            words.push_back(value);
        }
        words.push_back(0xFFFFFFFF);
        return words;
    }
    return {};
}

}  // namespace vboard
