#pragma once
// "Start with Windows": the current user's Run value "Vantor" holding the program's quoted path.
// The registry is the only record, read at every ask, so a program that moved reads as not
// starting (its old value starts nothing).
#include "app/DirectorPorts.h"

#include <string>

class StartWithWindows : public AutoStartPort {
public:
    static constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const char* kValueName = "Vantor";

    explicit StartWithWindows(std::string programPath) : m_command("\"" + programPath + "\"") {}

    bool IsOn() override;
    bool Set(bool on) override;

private:
    // What the Run value holds when it is on: the path in quotes, so that spaces cannot split it.
    std::string m_command;
};
