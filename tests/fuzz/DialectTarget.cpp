// The Oracle dialect adapter: any text either translates into statements SQLite prepares, or
// fails with an Oracle-style message; it never crashes, never hangs. Translated statements
// also run (bounded by a progress handler), which reaches the registered Oracle functions.

#include "FuzzTarget.h"
#include "NestedSql.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"
#include "server/dialect/OracleDialect.h"

#include <sqlite3.h>

namespace {

constexpr int kStepBudget = 20000; // progress callbacks of 100 instructions each

std::string statement(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::vector<std::string> seeds() {
    std::vector<std::string> all = {
        statement(ConsumoSql::relatorio()),
        statement(ConsumoSql::relatorioObjetoCusto()),
        statement(ConsumoSql::relatorioDetalhe()),
        statement(ConsumoSql::relatorioObjetoCustoDetalhe()),
        statement(ConsumoSql::validaObjetoCusto()),
        statement(ConsumoSql::empresa()),
        "SELECT CODIGO, NOME FROM KORVA_MAT.OBJETO_CUSTO START WITH CODIGO = :C "
        "CONNECT BY PRIOR CODIGO = CODIGO_PAI",
        "SELECT A.X, B.Y FROM T A, U B WHERE A.K = B.K(+) AND B.Z(+) = 1",
        "SELECT DECODE(A, NULL, 0, 1, 'um', 'outro') || NVL(B, '') FROM T ORDER BY 1 DESC",
        "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); KORVA.SET_NLS_PARAMETERS; END;",
        "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1",
        "SET ROLE KORVA_USER IDENTIFIED BY segredo",
        "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS'), USER FROM DUAL MINUS SELECT "
        "TO_CHAR(1234.5, 'FM9G990D00'), 'x' FROM DUAL",
        "SELECT ROUND(10 / 3, 2), TO_NUMBER('1,5'), TO_DATE('01/02/2024', 'DD/MM/YYYY') FROM DUAL",
        "SELECT 1 FROM 5 CONNECT BY PRIOR A = B",
        "SELECT LEVEL, SYS_CONNECT_BY_PATH(DUMMY, '/') FROM DUAL START WITH DUMMY IN ('X', 'Y') "
        "CONNECT BY NOCYCLE PRIOR DUMMY = DUMMY AND LEVEL < 3",
        "SELECT SUBSTR(q'[a'b]', 0, 2), LPAD(N'x', 5, '*.'), TRIM(LEADING '0' FROM '001'), "
        "INSTR('abcb', 'b', -1, 2), INITCAP('açú ção') FROM DUAL WHERE 'a ' = 'a'",
        "SELECT TRUNC(DATE '2024-01-31', 'MM'), ROUND(SYSDATE, 'YEAR'), TRUNC(15.79, 1) FROM DUAL "
        "WHERE 2 > ANY (SELECT 1 FROM DUAL) AND 3 <> ALL (1, NULL)",
        "SELECT TO_CHAR(1/3*3), MOD(7, 0), FLOOR(1/3*3), SUM(1/3) FROM DUAL WHERE 1/3*3 < 1 "
        "AND 2 BETWEEN 1/3 AND (99999999999999999999 + 0.5)",
        nestedSql("(", "1", ")", 30000),
        "SELECT " + nestedSql("DECODE(", "1", ", 1, 2)", 10000) + " FROM DUAL",
        "SELECT " + nestedSql("DECODE(", "X", ", NULL, 1, 2, 3)", 200) + " FROM DUAL",
        "SELECT " + nestedSql("NVL(", "X", ", NULL) || 'a'", 120) + " FROM DUAL",
    };
    std::string divisions = "SELECT 1";
    for (int i = 0; i < 50000; ++i)
        divisions += " / 1 || 'a'";
    all.push_back(divisions + " FROM DUAL");
    return all;
}

std::vector<std::string> dictionary() {
    return {"SELECT",
            "FROM",
            "WHERE",
            "CONNECT BY",
            "PRIOR",
            "START WITH",
            "NOCYCLE",
            "(+)",
            "DECODE(",
            "NVL(",
            "||",
            "(",
            ")",
            ",",
            "BEGIN",
            "END;",
            ";",
            "'",
            "\"",
            ":P",
            "/*",
            "*/",
            "--",
            "SYSDATE",
            "USER",
            "LEVEL",
            "ANY (",
            "ALL (",
            "q'[",
            "DATE '",
            "TRIM(LEADING ",
            "ROWNUM",
            "DUAL",
            "UNION",
            "MINUS",
            "ORDER BY",
            "GROUP BY",
            "HAVING",
            "CASE WHEN",
            "THEN",
            "ELSE",
            "END",
            "AS",
            "JOIN",
            "ON",
            "AND",
            "OR",
            "NULL",
            "''",
            "DELETE",
            "INSERT INTO",
            "UPDATE",
            "SET",
            "WITH",
            "CALL",
            "=>",
            ":=",
            "/",
            "-",
            "KORVA.PKG_KORVA.GET_EMPRESA",
            "KORVA_MAT.CUSTO_MEDIO(",
            "TO_CHAR(",
            "TO_DATE(",
            "SUM(",
            "AVG(",
            "MOD(",
            "FLOOR(",
            "BETWEEN",
            "1/3",
            "9.99E125",
            "1E-130",
            "99999999999999999999",
            "TO_NUMBER(",
            "ROUND(",
            "SET ROLE",
            "IDENTIFIED BY",
            "1e309",
            "0.5",
            "LIMIT",
            "OFFSET",
            "GLOB",
            "IS",
            "NOT",
            "TRUE",
            "==",
            "EXCEPT",
            "IN (",
            "DATE",
            "SIZE",
            "CAST(",
            " AS TEXT)",
            "IFNULL(",
            "OVER (",
            "`"};
}

int stopAfterBudget(void* counter) {
    return ++*static_cast<int*>(counter) > kStepBudget;
}

void runTranslated(sqlite3* db, const server::OracleDialect& dialect, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) !=
        SQLITE_OK) {
        const std::string message = dialect.serverError(sqlite3_errmsg(db), true);
        sqlite3_finalize(stmt);
        if (message.rfind("ORA-", 0) != 0)
            throw FuzzFailure("rejected without an ORA- message: " + message);
        return;
    }
    int counter = 0;
    sqlite3_progress_handler(db, 100, stopAfterBudget, &counter);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_finalize(stmt);
}

} // namespace

FuzzTarget dialectTarget() {
    auto db = std::shared_ptr<sqlite3>(server::TestServer::open(QString(), QStringLiteral("DEMO")),
                                       server::TestServer::close);
    auto dialect = std::make_shared<server::OracleDialect>();
    return {"dialeto", seeds(), dictionary(), [db, dialect](const std::string& input) {
                std::vector<std::string> steps;
                try {
                    steps = dialect->translate(input);
                } catch (const std::exception& error) {
                    const std::string message = error.what();
                    if (message.rfind("ORA-", 0) != 0)
                        throw FuzzFailure("refused without an ORA- message: " + message);
                    return;
                }
                for (const std::string& step : steps)
                    runTranslated(db.get(), *dialect, step);
            }};
}
