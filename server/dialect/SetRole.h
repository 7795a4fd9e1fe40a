#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server::dialect {

// SET ROLE role [IDENTIFIED BY password] becomes SELECT "KORVA.SET_ROLE"('ROLE', 'password'),
// read from the raw text so that any password spelling passes whole. Returns nothing for
// other statements. Errors never repeat the password.
std::optional<std::string> translateSetRole(std::string_view sql);

} // namespace server::dialect
