#pragma once

#include <cstdint>
#include <string>

// open × depth, then middle, then close × depth: statements nested or repeated at will, for the
// dialect's tests, fuzzer and benchmark.
inline std::string nestedSql(const std::string& open, const std::string& middle,
                             const std::string& close, std::int64_t depth) {
    std::string text;
    text.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + middle.size());
    for (std::int64_t i = 0; i < depth; ++i)
        text += open;
    text += middle;
    for (std::int64_t i = 0; i < depth; ++i)
        text += close;
    return text;
}
