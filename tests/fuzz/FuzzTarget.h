#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// One reader of outside input under fuzzing: the inputs it starts from, the words its
// mutations splice in, and the check of one input, which throws FuzzFailure when the reader
// broke its promise (a crash or a hang the fuzzer sees for itself).
struct FuzzTarget {
    std::string name;
    std::vector<std::string> seeds;
    std::vector<std::string> dictionary;
    std::function<void(const std::string& input)> check;
};

class FuzzFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

FuzzTarget dialectTarget();
FuzzTarget rewriteTarget();
FuzzTarget translationFileTarget();
FuzzTarget moduleSettingsTarget();
FuzzTarget numEditTarget();
FuzzTarget sessionTarget();
FuzzTarget hostOptionsTarget();
FuzzTarget connectionStringTarget();
