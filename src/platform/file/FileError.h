#pragma once

#include "platform/error/UserError.h"

namespace platform::file {

// A file that could not be written, carrying the message the user reads.
class FileError : public UserError {
public:
    using UserError::UserError;
};

} // namespace platform::file
