// Writes the fuzzers' seeds from the tests' own files and records, so that each fuzzer starts
// from inputs that reach deep into its parser:
//   OUT/profiles  the profile files of the tests (one that fits the shipped board, a save of that
//                 board as it powers on, and every refused file)
//   OUT/records   item records in both of the item-record fuzzer's input forms: each record of
//                 the shipped board as it arrives, and the tests' records as element descriptions
//
//   write_fuzz_seeds OUT
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProfileCases.h"
#include "support/Records.h"
#include "support/ShippedBoard.h"

namespace {

// The fuzzer's even form: 0x00 and four bytes per integer, 0x01, a length and the text per text.
std::vector<uint8_t> Described(const std::vector<RecordElement>& elements) {
    std::vector<uint8_t> bytes{0};
    for (const RecordElement& e : elements) {
        bytes.push_back(e.isText ? 1 : 0);
        if (e.isText) {
            bytes.push_back(uint8_t(e.text.size()));
            bytes.insert(bytes.end(), e.text.begin(), e.text.end());
        } else {
            for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(e.value >> (8 * i)));
        }
    }
    return bytes;
}

// The odd form: 0x01 and the block after its magic.
std::vector<uint8_t> Arrived(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> bytes{1};
    bytes.insert(bytes.end(), record.begin() + 4, record.end());
    return bytes;
}

void WriteProfiles(const std::string& folder, const vboard::Board& board) {
    profilecases::WriteFileBytes(folder + "/fitting.oc", EncodeProfile(profilecases::FittingPairs()));
    profilecases::WriteFileBytes(folder + "/power-on.oc", EncodeProfile(PowerOnProfile(board)));
    int n = 0;
    for (const profilecases::BadProfile& bad : profilecases::BadProfiles()) profilecases::WriteFileBytes(folder + "/refused-" + std::to_string(n++) + ".oc", bad.bytes);
}

void WriteRecords(const std::string& folder, const vboard::Board& board) {
    vboard::BoardState state = vboard::InitialState(board);
    const vboard::VirtualBoard virtualBoard(board, state);
    for (const vboard::BoardItem& item : board.items) {
        std::ostringstream name;
        name << folder << "/board-" << std::hex << item.id;
        profilecases::WriteFileBytes(name.str(), Arrived(virtualBoard.ItemRecord(item.id)));
    }
    const std::vector<std::vector<RecordElement>> tests = {
        NumberRecord(0x03020012, 1250, 0, 10, 5, {"Auto", "Manual"}),
        NumberRecord(0x03010011, 125, -2, 5, 400),
        {Int(0x03070022), Text("Tuning"), Int(0), Int(1)},
        {Int(0x03080021), Text("Spread"), Int(0), Int(1), Int(2), Text("Disabled"), Text("Enabled")},
    };
    for (size_t i = 0; i < tests.size(); ++i) profilecases::WriteFileBytes(folder + "/test-" + std::to_string(i), Described(tests[i]));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string out = argv[1];
    const vboard::Board board = ShippedBoard();
    if (board.items.empty()) return 1;
    WriteProfiles(out + "/profiles", board);
    WriteRecords(out + "/records", board);
    return 0;
}
