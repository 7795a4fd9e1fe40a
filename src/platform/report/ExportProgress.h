#pragma once

#include <functional>

namespace platform::report {

// Told the pages generated so far while a report is written into a file; it may throw to stop
// the writing, which then leaves no file.
using ExportProgress = std::function<void(int pages)>;

} // namespace platform::report
