#pragma once

#include <stdexcept>
#include <string>

namespace server::dialect {

// A statement the adapter cannot translate; the message names the construct, Oracle style.
class DialectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "ORA-00900: construção não suportada: <construct>".
[[noreturn]] inline void unsupported(const std::string& construct) {
    throw DialectError("ORA-00900: construção não suportada: " + construct);
}

} // namespace server::dialect
