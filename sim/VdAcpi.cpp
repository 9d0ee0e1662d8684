// Stand-in for the board maker's ACPI interface DLL: a virtual board described by a text file.
// Every process that loads the DLL shares one state file, changed only under a named mutex and
// replaced whole, and one journal to which every write is appended.
//
//   VDACPI_BOARD  board description (default: VdAcpiBoard.txt beside the DLL)
//   VDACPI_STATE  state file (default: VdAcpiBoard.state beside the DLL); the journal is this
//                 path with ".journal" appended
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kiln/veld/Source/VdAcpiExports.h"
#include "sim/AcpiPackage.h"
#include "sim/GuardedExport.h"
#include "sim/SimFiles.h"
#include "sim/StandInModule.h"
#include "sim/VirtualBoard.h"

namespace {

using simfiles::ReadWholeFile;

// The board and its state for one call, under the mutex that every process shares.
class BoardSession {
public:
    // m_lock is declared first, so the mutex is held before the path is read and the board loaded,
    // and it stays held until the session is destroyed, after its save and journal line.
    BoardSession()
        : m_lock("VdAcpiVirtualBoardState"), m_statePath(simfiles::BoardStatePath(StandInModule())) {
        m_loaded = LoadBoard();
    }
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    bool Loaded() const { return m_loaded; }
    // The view refers to this session's board and state, so a Write through it changes m_state,
    // which SaveState then writes out.
    vboard::VirtualBoard Board() { return vboard::VirtualBoard(m_board, m_state); }

    bool SaveState() { return simfiles::ReplaceFile(m_statePath, vboard::EncodeState(m_state)); }

    // Gives one line per write, e.g. "0x01070002 1 2 ok 4242": id, value, mode, outcome and the
    // calling process's id. A failed append is ignored.
    void Journal(uint32_t id, uint32_t value, uint32_t mode, bool accepted) {
        char line[96];
        std::snprintf(line, sizeof line, "0x%08X %u %u %s %lu\n", static_cast<unsigned>(id), static_cast<unsigned>(value),
                      static_cast<unsigned>(mode), accepted ? "ok" : "refused", GetCurrentProcessId());
        simfiles::AppendToFile(m_statePath + ".journal", line);
    }

private:
    // Only an unreadable or invalid description fails the session. A missing state file leaves the
    // power-on state, and DecodeState replaces only the lines it accepts.
    bool LoadBoard() {
        std::string text, error;
        if (!ReadWholeFile(simfiles::PathFromEnvironment("VDACPI_BOARD", "VdAcpiBoard.txt", StandInModule()), text)) {
            OutputDebugStringA("VdAcpi: the board description cannot be read\n");
            return false;
        }
        if (!vboard::ParseBoard(text, m_board, error)) {
            OutputDebugStringA(("VdAcpi: board description, " + error + "\n").c_str());
            return false;
        }
        m_state = vboard::InitialState(m_board);
        if (ReadWholeFile(m_statePath, text)) vboard::DecodeState(text, m_board, m_state);
        return true;
    }

    simfiles::NamedLock m_lock;
    std::string m_statePath;
    vboard::Board m_board;
    vboard::BoardState m_state;
    bool m_loaded = false;
};

// Returns false for a null buffer or capacity, empty data, or too small a capacity, and then
// leaves *capacity unchanged. On success *capacity becomes the byte count.
bool CopyOut(const void* bytes, size_t size, void* buffer, uint32_t* capacity) {
    if (!buffer || !capacity || size == 0 || size > *capacity) return false;
    std::memcpy(buffer, bytes, size);
    *capacity = uint32_t(size);
    return true;
}

// Fixes GuardedExport's result type to int32_t for lambdas that return bool.
template <typename Body>
int32_t Guarded(Body body) {
    return GuardedExport<int32_t>(body);
}

}  // namespace

extern "C" {

int32_t VDACPI_API AcpiInitialize(void) {
    // Loads a session only to report whether the description and state load, then drops it.
    return Guarded([] { return BoardSession().Loaded(); });
}

int32_t VDACPI_API AcpiSetItemValue(uint32_t id, uint32_t value, uint32_t mode) {
    return Guarded([=] {
        // The gate is taken before BoardSession's own mutex, so a process holding the gate stalls
        // this write before it loads anything.
        const simfiles::NamedLock gate(simfiles::kBoardWriteGate);
        BoardSession session;
        if (!session.Loaded()) return false;
        // SaveState runs only after an accepted write. A refused write, or one whose save failed,
        // is still journaled, as "refused".
        const bool accepted = session.Board().Write(id, value, mode) && session.SaveState();
        session.Journal(id, value, mode, accepted);
        return accepted;
    });
}

int32_t VDACPI_API AcpiGetItemValue(uint32_t id, uint32_t* value) {
    return Guarded([=] {
        BoardSession session;
        // The session is loaded even when value is null; the result is then false.
        return value && session.Loaded() && session.Board().Read(id, *value);
    });
}

int32_t VDACPI_API AcpiGetGroupInfo(uint32_t group, void* buffer, uint32_t* size) {
    return Guarded([=] {
        BoardSession session;
        if (!session.Loaded()) return false;
        const std::vector<uint8_t> package = session.Board().GroupPackage(group);
        return CopyOut(package.data(), package.size(), buffer, size);
    });
}

// The package walkers take no lock and load no board; they pass straight to acpipkg.
const void* VDACPI_API AcpiFirstElement(const void* package) { return acpipkg::FirstElement(package); }
uint32_t VDACPI_API AcpiElementCount(const void* package) { return acpipkg::ElementCount(package); }
const void* VDACPI_API AcpiElementData(const void* element) { return acpipkg::ElementData(element); }
const void* VDACPI_API AcpiNextElement(const void* element) { return acpipkg::NextElement(element); }

int32_t VDACPI_API AcpiGetItemInfo(const void* groupElementData, void* buffer, uint32_t* size) {
    return Guarded([=] {
        BoardSession session;
        if (!groupElementData || !session.Loaded()) return false;
        // The element's data is read as an integer: the item id that GroupPackage stored.
        const std::vector<uint8_t> record = session.Board().ItemRecord(acpipkg::DataAsInt(groupElementData));
        return CopyOut(record.data(), record.size(), buffer, size);
    });
}

int32_t VDACPI_API AcpiGetChoiceItems(uint32_t id, uint32_t choice, void* buffer, uint32_t* size) {
    return Guarded([=] {
        BoardSession session;
        if (!session.Loaded()) return false;
        // The byte size is four per word. An unknown preset gives an empty vector, which CopyOut
        // refuses.
        const std::vector<uint32_t> words = session.Board().ChoiceItems(id, choice);
        return CopyOut(words.data(), words.size() * sizeof(uint32_t), buffer, size);
    });
}

}  // extern "C"
