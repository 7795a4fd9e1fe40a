#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server::dialect {

// The server routines the module calls by their qualified Oracle names. The adapter turns
// every call of one of them (any letter case, with or without parentheses) into a call of the
// SQLite function named by the upper-case qualified name, quoted: "KORVA.PKG_KORVA.GET_EMPRESA"().
// The test server registers one application function under each of these names.
const std::vector<std::string>& routineNames();
bool isRoutine(std::string_view upperQualifiedName);

// Further functions the adapter calls and the test server registers.
inline constexpr std::string_view kSysdateFunction = "SYSDATE"; // server clock, day-based REAL
inline constexpr std::string_view kUserFunction = "USER";       // the session's database user
// ("ROLE", 'password'): enables a role when the password is right; fails otherwise.
inline constexpr std::string_view kSetRoleFunction = "KORVA.SET_ROLE";

} // namespace server::dialect
