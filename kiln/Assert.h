#pragma once
// Preconditions of the in-house library. They guard programming errors only, so they stay
// active in release builds and end the program with the run time's "Assertion failed" report.

namespace kiln {
[[noreturn]] void AssertionFailed(const char* expression, const char* unit, int line);
}

#define KILN_ASSERT(expression) \
  ((expression) ? static_cast<void>(0) : ::kiln::AssertionFailed(#expression, __FILE__, __LINE__))
