#pragma once

#include <string>

// Keeps the input under test where a crash or a hang can find it: on a fatal signal, a
// sanitizer's report or a run longer than the time limit, the input is written to
// fuzz-<kind>-<target>.txt in the working folder, so that --replay can run it again.
namespace CrashGuard {

void install();
// A file the fuzzer made, in a folder of its own: both removed when the run aborts (a crash, a
// sanitizer's report, a hang), where no destructor runs.
void removeOnAbort(const std::string& folder, const std::string& file);
// The input now running, and how many seconds it may take.
void begin(const std::string& target, const std::string& input, unsigned timeLimitSeconds);
void end();

} // namespace CrashGuard
