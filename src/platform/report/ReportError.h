#pragma once

#include "platform/error/UserError.h"

namespace platform::report {

// A failure of the report engine, carrying the message the user reads.
class ReportError : public UserError {
public:
    using UserError::UserError;
};

} // namespace platform::report
