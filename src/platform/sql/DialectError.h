#pragma once

#include <stdexcept>
#include <string>

namespace platform::sql {

// A statement the adapter cannot translate; the message names the construct, Oracle style.
class DialectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ORA-00900: construção não suportada: <construct>".
[[noreturn]] inline void unsupported(const std::string& construct) {
    throw DialectError("ORA-00900: construção não suportada: " + construct);
}

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
