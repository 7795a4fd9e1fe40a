#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// Deterministic mutations of text inputs: the same seed gives the same inputs, so a failure
// replays from its seed and run number.
class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<std::string> dictionary, size_t maxSize);

    // A new input made from one corpus entry (and sometimes a second one).
    std::string mutate(const std::vector<std::string>& corpus);

private:
    size_t below(size_t bound);
    void mutateOnce(std::string& text, const std::vector<std::string>& corpus);

    std::mt19937_64 m_random;
    std::vector<std::string> m_dictionary;
    size_t m_maxSize;
};
