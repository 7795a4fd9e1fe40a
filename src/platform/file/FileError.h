#pragma once

#include "platform/error/UserError.h"

namespace platform::file {

// A file that could not be written, carrying the message the user reads.
class FileError : public UserError {
public:
    using UserError::UserError;
};

// The cause the system gave (an errno value), in Portuguese; empty for a cause not named here.
QString systemReason(int error);

} // namespace platform::file
