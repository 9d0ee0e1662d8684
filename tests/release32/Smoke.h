#pragma once
// A small harness for the 32-bit smoke programs: GoogleTest does not build with the release's
// win32 thread model. A check prints what it saw against what it wanted; a requirement that
// fails ends its scenario; the program's exit code is the number of failed scenarios.
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace smoke {

struct Stop {};

inline int& FailedChecks() {
    static int count = 0;
    return count;
}

inline bool Check(bool ok, const std::string& what, const char* file, int line) {
    if (ok) return true;
    ++FailedChecks();
    std::printf("%s:%d: failed: %s\n", file, line, what.c_str());
    std::fflush(stdout);
    return false;
}

template <typename T>
std::string Show(const T& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename A, typename B>
std::string Show(const std::pair<A, B>& pair) {
    return "(" + Show(pair.first) + ", " + Show(pair.second) + ")";
}

template <typename T>
std::string ShowAll(const T& values) {
    std::string text = "{";
    for (const auto& value : values) text += (text.size() > 1 ? ", " : "") + Show(value);
    return text + "}";
}

template <typename T>
std::string Show(const std::vector<T>& values) {
    return ShowAll(values);
}

template <typename T>
std::string Show(const std::set<T>& values) {
    return ShowAll(values);
}

template <typename A, typename B>
bool CheckEq(const A& actual, const B& expected, const char* actualText, const char* expectedText, const char* file, int line) {
    if (actual == expected) return true;
    return Check(false, std::string(actualText) + " is " + Show(actual) + ", wanted " + expectedText + " = " + Show(expected), file, line);
}

struct Scenario {
    const char* name;
    void (*run)();
};

// Runs every scenario in order (later ones build on the state earlier ones leave) and reports.
inline int RunScenarios(const char* program, const std::vector<Scenario>& scenarios) {
    int failed = 0;
    for (const Scenario& scenario : scenarios) {
        std::printf("[ RUN    ] %s\n", scenario.name);
        std::fflush(stdout);
        const int before = FailedChecks();
        bool stopped = false;
        try {
            scenario.run();
        } catch (const Stop&) {
            stopped = true;
        }
        const bool ok = FailedChecks() == before && !stopped;
        if (!ok) ++failed;
        std::printf("[ %s ] %s\n", ok ? "    OK" : "FAILED", scenario.name);
        std::fflush(stdout);
    }
    std::printf("%s: %d of %d scenarios passed\n", program, int(scenarios.size()) - failed, int(scenarios.size()));
    return failed;
}

}  // namespace smoke

#define SMOKE_CHECK(condition) smoke::Check(bool(condition), #condition, __FILE__, __LINE__)
#define SMOKE_CHECK_EQ(actual, expected) smoke::CheckEq((actual), (expected), #actual, #expected, __FILE__, __LINE__)
#define SMOKE_REQUIRE(condition)                        \
    do {                                                \
        if (!SMOKE_CHECK(condition)) throw smoke::Stop(); \
    } while (0)
