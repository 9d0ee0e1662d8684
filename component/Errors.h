#pragma once
// Failures the component layer raises while forms are being built; start-up shows them
// in the application's exception box.
#include <stdexcept>
#include <string>

class EComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows an exception that reached a window procedure or a thread boundary (the application's
// standard exception box).
void ReportUnhandledException(const std::exception& e);
