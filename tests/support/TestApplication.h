#pragma once
// Tests of windows need the application object's hidden window, made once per test program.
#include "component/Application.h"

#include <gtest/gtest.h>

class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Application().Title = "spine tests";
        Application().Initialize();
    }
};

// Serves what is queued for this thread until the queue stays empty.
inline void PumpMessages() {
    for (int i = 0; i < 3; ++i) {
        Application().ProcessMessages();
        Sleep(1);
    }
}
