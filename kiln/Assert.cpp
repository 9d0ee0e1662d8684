#include "kiln/Assert.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
// The C run time's own report: a message box in a GUI program, standard error in a console one.
extern "C" void __cdecl _assert(const char* message, const char* file, unsigned line);
#endif

namespace kiln {

void AssertionFailed(const char* expression, const char* unit, int line) {
#ifdef _WIN32
  _assert(expression, unit, static_cast<unsigned>(line));
#else
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, unit, line);
#endif
  std::abort();
}

}  // namespace kiln
