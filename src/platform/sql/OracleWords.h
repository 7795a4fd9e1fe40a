#pragma once

#include <string_view>

namespace platform::sql {

// Oracle's reserved words (the SQL Language Reference's list): never an unquoted identifier or
// alias. Takes the word in upper case.
bool isOracleReserved(std::string_view upperWord);
// The reserved words that are values: NULL and the pseudo-columns.
bool isOracleValueWord(std::string_view upperWord);

// An Oracle built-in the test server answers, with the argument counts Oracle accepts and the
// ones the server answers as Oracle does.
struct BuiltinFunction {
    std::string_view name;
    int oracleMin;
    int oracleMax;
    int serverMin;
    int serverMax;
};

// The supported built-in of that upper-case name, or nullptr.
const BuiltinFunction* findBuiltin(std::string_view upperName);
// An Oracle built-in the test server does not answer.
bool isUnsupportedBuiltin(std::string_view upperName);
// A data type Oracle knows (the first word of its name).
bool isOracleType(std::string_view upperWord);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
