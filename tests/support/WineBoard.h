/*
 * Gives each test fixture its own temporary folder holding a board file and a state path, and
 * publishes both paths through the VDACPI_BOARD and VDACPI_STATE environment variables. It then
 * turns the journal written beside the state file into JournalEntry values for the test to
 * compare. On destruction the variables are unset and the files and folder are removed.
 */
#pragma once
// Tests under Wine drive the real VdAcpi.dll stand-in: each fixture gives it a board file and a
// fresh state file and journal of its own, and reads back what the DLL recorded.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct JournalEntry {
    uint32_t id, value, mode;
    bool accepted;
    unsigned long pid;
    // pid is left out of equality, so a Wrote() expectation, whose pid is 0, matches an accepted
    // write from any process.
    bool operator==(const JournalEntry& o) const { return id == o.id && value == o.value && mode == o.mode && accepted == o.accepted; }
};

inline std::ostream& operator<<(std::ostream& out, const JournalEntry& e) {
    return out << std::hex << "{0x" << e.id << std::dec << ", " << e.value << ", mode " << e.mode << (e.accepted ? "" : ", refused") << "}";
}

// A write the test expects: accepted, from any process.
inline JournalEntry Wrote(uint32_t id, uint32_t value, uint32_t mode = 2) { return {id, value, mode, true, 0}; }

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string DefaultBoardText() { return ReadTextFile("VdAcpiBoard.txt"); }

class BoardFiles {
public:
    explicit BoardFiles(const std::string& boardText) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static std::atomic<int> serial{0};
        // The process id plus a shared counter keep folders apart both across parallel test
        // processes and across fixtures in one process.
        m_dir = std::string(temp) + "vdacpi-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
        CreateDirectoryA(m_dir.c_str(), nullptr);
        m_board = m_dir + "\\board.txt";
        m_state = m_dir + "\\board.state";
        std::ofstream(m_board, std::ios::binary) << boardText;
        SetEnvironmentVariableA("VDACPI_BOARD", m_board.c_str());
        SetEnvironmentVariableA("VDACPI_STATE", m_state.c_str());
    }
    ~BoardFiles() {
        SetEnvironmentVariableA("VDACPI_BOARD", nullptr);
        SetEnvironmentVariableA("VDACPI_STATE", nullptr);
        // RemoveDirectoryA only removes an empty folder; a derived destructor runs first and
        // deletes its own extra files there.
        for (const std::string& f : {m_board, m_state, JournalPath()}) DeleteFileA(f.c_str());
        RemoveDirectoryA(m_dir.c_str());
    }
    BoardFiles(const BoardFiles&) = delete;
    BoardFiles& operator=(const BoardFiles&) = delete;

    const std::string& Folder() const { return m_dir; }
    const std::string& BoardPath() const { return m_board; }
    const std::string& StatePath() const { return m_state; }
    std::string JournalPath() const { return m_state + ".journal"; }
    void ClearJournal() const { DeleteFileA(JournalPath().c_str()); }

    std::vector<JournalEntry> Journal() const {
        std::vector<JournalEntry> entries;
        std::istringstream in(ReadTextFile(JournalPath()));
        std::string id, result;
        JournalEntry e{};
        // Each line reads hex id, value, mode, result word, pid; for example "3020012 1250 2 ok
        // 4242" gives id 0x03020012, value 1250, mode 2, accepted. A missing file gives an empty
        // list, and reading stops at the first line that fails to parse.
        while (in >> id >> e.value >> e.mode >> result >> e.pid) {
            e.id = uint32_t(std::stoul(id, nullptr, 16));
            e.accepted = result == "ok";
            entries.push_back(e);
        }
        return entries;
    }

private:
    std::string m_dir, m_board, m_state;
};
