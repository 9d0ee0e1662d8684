#include "component/Thread.h"
#include "spine/TestApplication.h"

#include <gtest/gtest.h>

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

TEST(Thread, FreesItselfWhenAskedTo) {
    UniqueHandle destroyed(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    auto* thread = new RecordingThread();
    thread->destroyed = destroyed.get();
    thread->FreeOnTerminate = true;
    thread->Resume();
    EXPECT_TRUE(WaitServing(destroyed.get()));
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
