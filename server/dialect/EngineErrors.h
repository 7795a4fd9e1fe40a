#pragma once

#include <string>
#include <string_view>

namespace server::dialect {

// SQLite's own message for a translated statement, worded as Oracle would word the same fault
// ("no such table: T" → "ORA-00942: …"). Messages that already carry an ORA- code stay as they
// are; any other message of a statement SQLite would not prepare reads as ORA-00900, and any
// other message raised while a statement ran as ORA-00600, so that every error has a code.
std::string oracleMessage(std::string_view sqliteMessage, bool preparing);

} // namespace server::dialect
