#pragma once
// The program's two feedback forms, made once per test program as the program start makes them,
// and a record of what the animation thread did, read once it has ended.
#include "component/Application.h"
#include "forms/Osd.h"
#include "forms/OsdLayout.h"
#include "forms/OsdManipulator.h"
#include "forms/Status.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <vector>

class FeedbackEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Application().Title = "feedback tests";
        Application().Initialize();
        Application().CreateForm<TStatusForm>();
        Application().CreateForm<TOsdForm>();
        OsdManipulator::Instance().Initialize();
    }
};

// What the windows looked like when the closure ran.
struct ClosureView {
    bool ran = false;
    DWORD thread = 0;
    LONG busy = 0;
    bool osdVisible = false;
    bool statusVisible = false;
    uint8_t statusAlpha = 0;
    size_t stepsBefore = 0;
    DWORD tick = 0;
};

class StepRecorder {
public:
    StepRecorder() {
        TOsdAnimationThread::OnStep = [this](const FadeStep& step) {
            steps.push_back(step);
            stepThreads.push_back(GetCurrentThreadId());
        };
    }
    ~StepRecorder() { TOsdAnimationThread::OnStep = nullptr; }
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    // A closure that notes the windows' state on the thread that calls it.
    TFinishedEvent Closure(std::function<void()> then = nullptr) {
        return [this, then](int) {
            view.ran = true;
            view.thread = GetCurrentThreadId();
            view.busy = AnimationBusy;
            view.osdVisible = g_OsdForm->Visible();
            view.statusVisible = g_StatusForm->Visible();
            view.statusAlpha = StatusLayout::Instance().Alpha();
            view.stepsBefore = steps.size();
            view.tick = timeGetTime();
            if (then) then();
        };
    }

    std::vector<FadeStep> steps;
    std::vector<DWORD> stepThreads;  // the thread that applied each step
    ClosureView view;
};
