#pragma once
// No exception crosses a stand-in DLL's boundary: an export whose work throws answers failure.
template <typename Result, typename Body>
Result GuardedExport(Body body) {
    try {
        return body() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
