#pragma once

#include <functional>

namespace platform::report {

// Told how far a report's writing into a file has come (the pages generated so far; for a CSV
// file, which lays out no page, the blocks of 64 rows written); it may throw to stop the
// writing, which then leaves no file.
using ExportProgress = std::function<void(int done)>;

} // namespace platform::report
