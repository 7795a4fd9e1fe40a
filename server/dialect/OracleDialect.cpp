#include "OracleDialect.h"

namespace server {

std::vector<std::string> OracleDialect::translate(const std::string& sql) const {
    return {sql};
}

void registerOracleFunctions(sqlite3*) {}

} // namespace server
