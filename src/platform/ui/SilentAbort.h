#pragma once

#include <exception>

namespace platform::ui {

// The silent cancellation: ends an operation after its message was shown; never displayed.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada."; }
};

} // namespace platform::ui
