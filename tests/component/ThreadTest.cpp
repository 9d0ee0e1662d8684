#include "component/Thread.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class RecordingThread : public TThread {
public:
    DWORD executedOn = 0;
    DWORD synchronizedOn = 0;
    HANDLE destroyed = nullptr;  // signalled by the destructor when set

    ~RecordingThread() override {
        if (destroyed != nullptr) SetEvent(destroyed);
    }

protected:
    void Execute() override {
        executedOn = GetCurrentThreadId();
        Synchronize([this] { synchronizedOn = GetCurrentThreadId(); });
    }
};

// Waits for an event while serving the calls worker threads send to this (GUI) thread.
bool WaitServing(HANDLE event) {
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;
        Application().ProcessMessages();
    }
}

TEST(Thread, IsCreatedSuspended) {
    RecordingThread thread;
    EXPECT_EQ(SuspendThread(thread.Handle()), 1u);  // it was suspended once already
    ResumeThread(thread.Handle());
    EXPECT_EQ(thread.executedOn, 0u);
}

TEST(Thread, SynchronizeAndOnTerminateRunOnTheGuiThreadWhileItWaits) {
    RecordingThread thread;
    DWORD terminatedOn = 0;
    thread.OnTerminate = [&] { terminatedOn = GetCurrentThreadId(); };
    thread.Resume();
    thread.WaitFor();
    EXPECT_NE(thread.executedOn, 0u);
    EXPECT_NE(thread.executedOn, GetCurrentThreadId());
    EXPECT_EQ(thread.synchronizedOn, GetCurrentThreadId());
    EXPECT_EQ(terminatedOn, GetCurrentThreadId());
}

// A thread that waits until it is asked to stop, handing a call over at each of its steps.
class SteppingThread : public TThread {
public:
    explicit SteppingThread(int* steps) : m_steps(steps) {}

protected:
    void Execute() override {
        while (!Terminated()) {
            Synchronize([this] { ++*m_steps; });
            Sleep(1);
        }
    }

private:
    int* m_steps;
};

// The owner joins what it started: threads that ended are freed at the next start, Finish waits
// for the rest while serving their hand-offs, Stop ends even a thread that would never end alone,
// and one started while Stop runs (from a hand-off) is asked to stop before its first step.
TEST(OwnedThreads, JoinEveryThreadTheyStartedAndStopThoseThatWouldRunOn) {
    TOwnedThreads owner;
    int ended = 0;
    for (int i = 0; i < 3; ++i) {
        auto thread = std::make_unique<RecordingThread>();
        thread->OnTerminate = [&] { ++ended; };
        owner.Start(std::move(thread));
    }
    owner.Finish();
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(owner.Count(), 0u);

    auto finished = std::make_unique<RecordingThread>();
    const HANDLE handle = finished->Handle();
    owner.Start(std::move(finished));
    ASSERT_TRUE(WaitServing(handle));
    owner.Start(std::make_unique<RecordingThread>());
    EXPECT_EQ(owner.Count(), 1u) << "the ended thread was joined and freed";
    owner.Finish();

    int steps = 0, lateSteps = 0;
    auto stepping = std::make_unique<SteppingThread>(&steps);
    stepping->OnTerminate = [&] { owner.Start(std::make_unique<SteppingThread>(&lateSteps)); };
    owner.Start(std::move(stepping));
    while (steps < 3 && MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0)
        Application().ProcessMessages();
    ASSERT_GE(steps, 3);
    owner.Stop();
    EXPECT_EQ(owner.Count(), 0u);
    EXPECT_EQ(lateSteps, 0);
    owner.Start(std::make_unique<SteppingThread>(&steps));
    owner.Stop();
    EXPECT_EQ(owner.Count(), 0u) << "a new start after Stop runs until it is stopped again";
}

// Another program can register the hand-off message and post it with any arguments, or try every
// number of the application range: none of it is taken for a call, and a worker's own call still
// runs, once.
TEST(Thread, ForgedHandOffMessagesAreIgnored) {
    const UINT handOff = RegisterWindowMessageA(kSynchronizeMessageName);
    ASSERT_NE(handOff, 0u);
    std::mt19937_64 random(11);
    for (int i = 0; i < 1000; ++i)
        PostMessageA(Application().Handle(), handOff, WPARAM(random() % 4), LPARAM(random()));
    PostMessageA(Application().Handle(), handOff, 1, reinterpret_cast<LPARAM>(&random));
    PumpMessages();
    for (UINT message = WM_APP; message < 0xC000; ++message) {
        PostMessageA(Application().Handle(), message, WPARAM(random()), LPARAM(random()));
        if (message % 1024 == 0) PumpMessages();
    }
    PumpMessages();

    RecordingThread thread;
    int runs = 0;
    thread.OnTerminate = [&] { ++runs; };
    thread.Resume();
    thread.WaitFor();
    EXPECT_EQ(thread.synchronizedOn, GetCurrentThreadId());
    EXPECT_EQ(runs, 1);
}

TEST(Thread, NeverStartedThreadIsDestroyedWithoutRunning) {
    bool ran = false;
    {
        RecordingThread thread;
        thread.OnTerminate = [&] { ran = true; };
    }
    EXPECT_FALSE(ran);
}

}  // namespace
