#include "OracleHierarchyFunctions.h"

#include "FunctionArguments.h"
#include "HierarchyRewrite.h"

namespace server::dialect {

namespace {

void connectLoopFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_int(argv[0]) != 0)
        sqlite3_result_error(context, "ORA-01436: loop de CONNECT BY nos dados do usuário", -1);
    else
        sqlite3_result_int(context, 1);
}

} // namespace

void registerHierarchyFunctions(sqlite3* db) {
    registerScalar(db, std::string(kConnectLoopFunction).c_str(), 1, connectLoopFunction);
}

} // namespace server::dialect
