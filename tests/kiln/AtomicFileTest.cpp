// Replacing a real file while each step in turn fails, or the power goes at that step: the file
// holds its old content or the new one, whole, every time.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "kiln/fileutl/Source/AtomicFile.h"

namespace {

enum class Stop { Fails, PowerLost };

// The real steps, but step `at` fails; after a power loss nothing reaches the disk any more.
// Handles still open when it goes are closed as the system closes a dead process's.
class FailingSteps : public kiln::FileReplaceSteps {
public:
    FailingSteps(int at, Stop how) : m_at(at), m_how(how) {}
    ~FailingSteps() override {
        for (HANDLE file : m_open) CloseHandle(file);
    }
    HANDLE Create(const std::string& path) override {
        if (Stopped()) return INVALID_HANDLE_VALUE;
        const HANDLE file = FileReplaceSteps::Create(path);
        if (file != INVALID_HANDLE_VALUE) m_open.insert(file);
        return file;
    }
    bool Write(HANDLE file, const uint8_t* data, DWORD size) override {
        if (!Stopped()) return FileReplaceSteps::Write(file, data, size);
        if (m_step - 1 == m_at) FileReplaceSteps::Write(file, data, size / 2);  // part of it made it
        return false;
    }
    bool Flush(HANDLE file) override { return !Stopped() && FileReplaceSteps::Flush(file); }
    // A close that reports failure has still let go of the handle, as CloseHandle does.
    bool Close(HANDLE file) override {
        const bool stopped = Stopped();
        if (m_dead) return false;
        m_open.erase(file);
        return FileReplaceSteps::Close(file) && !stopped;
    }
    bool MoveOver(const std::string& from, const std::string& to) override {
        return !Stopped() && FileReplaceSteps::MoveOver(from, to);
    }
    bool Remove(const std::string& path) override { return !Stopped() && FileReplaceSteps::Remove(path); }

private:
    bool Stopped() {
        const int step = m_step++;
        if (m_dead) return true;
        if (step != m_at) return false;
        m_dead = m_how == Stop::PowerLost;
        return true;
    }

    int m_at;
    Stop m_how;
    int m_step = 0;
    bool m_dead = false;
    std::set<HANDLE> m_open;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class AtomicFileTest : public ::testing::Test {
protected:
    AtomicFileTest() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path = std::string(temp) + "atomic-" + std::to_string(GetCurrentProcessId()) + ".dat";
    }
    ~AtomicFileTest() override {
        DeleteFileA(path.c_str());
        DeleteFileA((path + ".tmp").c_str());
    }
    std::string path;
};

// Steps in order: create, write, flush, close, move over; 5 means none fails.
TEST_F(AtomicFileTest, EveryStepFailingOrLosingThePowerLeavesTheOldFileOrTheNew) {
    const std::string old(3000, 'o'), fresh(5000, 'n');
    const std::vector<uint8_t> bytes(fresh.begin(), fresh.end());
    for (bool hadFile : {true, false})
        for (Stop how : {Stop::Fails, Stop::PowerLost})
            for (int at = 0; at <= 5; ++at) {
                SCOPED_TRACE(std::string(hadFile ? "old file, " : "no file, ") + (how == Stop::Fails ? "fails at " : "power lost at ") +
                             std::to_string(at));
                DeleteFileA(path.c_str());
                if (hadFile) std::ofstream(path, std::ios::binary) << old;
                bool replaced = false;
                {
                    FailingSteps steps(at, how);
                    replaced = kiln::ReplaceFileAtomically(path, bytes, steps);
                }
                EXPECT_EQ(replaced, at == 5);
                if (replaced)
                    EXPECT_EQ(Read(path), fresh);
                else if (hadFile)
                    EXPECT_EQ(Read(path), old);
                else
                    EXPECT_FALSE(Exists(path));
                if (how == Stop::Fails) EXPECT_FALSE(Exists(path + ".tmp")) << "a failed replacement cleans up";
                // Whatever a lost power left behind, the next replacement goes through.
                ASSERT_TRUE(kiln::ReplaceFileAtomically(path, std::vector<uint8_t>(old.begin(), old.end())));
                EXPECT_EQ(Read(path), old);
                EXPECT_FALSE(Exists(path + ".tmp"));
            }
}

}  // namespace
