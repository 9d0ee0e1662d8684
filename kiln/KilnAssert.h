#pragma once
// Preconditions of the class library: kept in release builds, they end the program with the
// run time's "Assertion failed" report naming the expression, the source unit and the line.
#include <assert.h>

#ifdef _WIN32
#define KILN_ASSERT(expr) ((expr) ? (void)0 : _assert(#expr, __FILE__, __LINE__))
#else
#define KILN_ASSERT(expr) ((expr) ? (void)0 : __assert_fail(#expr, __FILE__, __LINE__, __func__))
#endif
