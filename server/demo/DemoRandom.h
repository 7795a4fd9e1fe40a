#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace server {

// Deterministic draws for the demo data: the same seed gives the same sequence on any machine.
class DemoRandom {
public:
    explicit DemoRandom(unsigned seed) : m_engine(seed) {}

    std::uint32_t next() { return static_cast<std::uint32_t>(m_engine()); }
    // Whole number in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Real number in [0, 1).
    double unit() { return next() / 4294967296.0; }
    bool chance(double probability) { return unit() < probability; }
    template <typename T> const T& pick(const std::vector<T>& values) {
        return values[static_cast<std::size_t>(between(0, std::ssize(values) - 1))];
    }

private:
    std::mt19937 m_engine;
};

} // namespace server
