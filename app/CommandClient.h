#pragma once
// `Vantor.exe` with arguments: talks to the copy running in this user's session and ends, its
// output on the console it was started from (when there is one) and its exit code for scripts.
// It never becomes a second tray copy; /start starts one when none runs.
#include <string>
#include <vector>

// Held by the running copy for its whole life.
inline constexpr const char* kSingleInstanceMutex = "CA8AF0C9-3D87-4499-B9B3-CFDB86B10304";

// The arguments after the program's name; returns the process's exit code.
int RunCommandLine(const std::vector<std::string>& args);
