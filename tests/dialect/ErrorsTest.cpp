#include "DialectFixture.h"
#include "NestedSql.h"
#include "server/dialect/EngineErrors.h"

#include <sqlite3.h>

namespace {

using Errors = DialectTest;

TEST_F(Errors, NameTheConstructOrTheServersComplaint) {
    const struct {
        const char* oracle;
        const char* message;
    } cases[] = {
        {"MERGE INTO T USING U ON (T.A = U.A) WHEN MATCHED THEN UPDATE SET T.B = U.B",
         "ORA-00900: construção não suportada: MERGE"},
        {"SELECT ROWNUM FROM DUAL", "ORA-00900: construção não suportada: ROWNUM"},
        {"DECLARE X NUMBER; BEGIN NULL; END;", "ORA-00900: construção não suportada: DECLARE"},
        {"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "ORA-00900: construção não suportada: IF"},
        {"BEGIN :X := 1; END;", "ORA-00900: construção não suportada: atribuição (:=)"},
        {"BEGIN KORVA.PKG_KORVA.SET_EMPRESA(P => 1); END;", "argumento nomeado"},
        {"LOCK TABLE DUAL IN EXCLUSIVE MODE", "ORA-00900: construção não suportada: LOCK"},
        {"SELECT * FROM DUAL ORDER SIBLINGS BY 1", "construção não suportada: SIBLINGS"},
        {"BEGIN KORVA.NAO_EXISTE(1); END;", "PLS-00201: o identificador 'KORVA.NAO_EXISTE'"},
        {"BEGIN KORVA.SET_NLS_PARAMETERS;", "ORA-06550"},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "ORA-00911"},
        {"SELECT (1 FROM DUAL", "ORA-00907"},
        {"SELECT 1) FROM DUAL", "ORA-00933"},
        {"SELECT DECODE(1, 2) FROM DUAL", "ORA-00938"},
        {"SELECT 'a' || FROM DUAL", "ORA-00936"},
        {"   ", "ORA-00900"},
        {"SELECT * FROM NAO_EXISTE", "ORA-00942: tabela ou visão inexistente: NAO_EXISTE"},
        {"SELECT NAO_EXISTE FROM DUAL", "ORA-00904"},
        {"SELECT ABS(1, 2) FROM DUAL", "ORA-00909"},
        {"SELECT DUMMY FROM DUAL A, DUAL B", "ORA-00918"},
        {"SELECT 1 FROM DUAL WHERE", "ORA-00936"},
        {"SELECT 1 FROM DUAL X Y Z", "ORA-00900: comando SQL inválido próximo de \"Y\""},
        {"SELECT 1 FROM 5 CONNECT BY PRIOR A = B", "ORA-00903"},
        {"SELECT 1 FROM CONNECT BY PRIOR A = B", "ORA-00903"},
        {"SELECT 1 FROM (SELECT 1 FROM DUAL) CONNECT BY PRIOR A = B", "subconsulta sem apelido"},
        {"SELECT 1 FROM DUAL A, , DUAL B WHERE A.DUMMY = B.DUMMY(+)", "ORA-00903"},
        {"SELECT * FROM DUAL WHERE DUMMY = :FALTANDO", "Parâmetro 'FALTANDO' sem valor."},
    };
    for (const auto& c : cases) {
        const std::string message = failure(c.oracle);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.oracle << "\n" << message;
    }
}

TEST_F(Errors, DeepOrExplodingNestingIsRefusedNotFollowed) {
    const std::string cases[] = {
        "SELECT " + nestedSql("(", "1", ")", 30000) + " FROM DUAL",
        "SELECT " + nestedSql("DECODE(", "1", ", 1, 2)", 10000) + " FROM DUAL",
        // Each NULL-safe level repeats its subject: 2^100 copies if followed.
        "SELECT " + nestedSql("DECODE(", "DUMMY", ", NULL, 1, NULL, 2)", 100) + " FROM DUAL",
        // Each term of a sum nests the decimal addition one call deeper.
        "SELECT 1" + nestedSql(" + 1", "", "", 100000) + " FROM DUAL",
        "SELECT " + nestedSql("CASE WHEN 1 = 1 THEN ", "1", " END", 20000) + " FROM DUAL",
    };
    for (const std::string& sql : cases)
        EXPECT_EQ(failure(sql).rfind("ORA-00900: construção não suportada", 0), 0u)
            << sql.substr(0, 40);
    EXPECT_EQ(rows("SELECT " + nestedSql("(", "1", ")", 50) + " FROM DUAL"), (Rows{{"1"}}));
}

// The engine's own conditions read as Oracle's, SQLite's words nowhere, whether the statement
// failed while it was prepared or while it ran.
TEST(EngineErrors, TheEnginesConditionsReadAsOracles) {
    const struct {
        const char* engine;
        const char* oracle;
    } cases[] = {
        {"database disk image is malformed", "ORA-01578: "},
        {"database or disk is full", "ORA-01653: "},
        {"disk I/O error", "ORA-01114: "},
        {"not authorized", "ORA-01031: privilégios insuficientes"},
        {"string or blob too big", "ORA-01489: "},
        {"interrupted", "ORA-01013: "},
        {"argument of ntile must be a positive integer", "ORA-01428: "},
        {"ESCAPE expression must be a single character", "ORA-01425: "},
    };
    for (const auto& c : cases) {
        for (const bool preparing : {true, false}) {
            const std::string message = server::dialect::oracleMessage(c.engine, preparing);
            EXPECT_EQ(message.rfind(c.oracle, 0), 0u) << message;
            EXPECT_EQ(message.find(c.engine), std::string::npos) << message;
        }
    }
    // Any other condition still has a code.
    EXPECT_EQ(server::dialect::oracleMessage("integer overflow", false).rfind("ORA-00600: ", 0),
              0u);
}

// The same conditions brought about on the engine, through the driver.
TEST_F(Errors, TheEnginesConditionsReachTheCallerAsOracles) {
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1000);
    EXPECT_EQ(failure("SELECT '" + std::string(2000, 'x') + "' FROM DUAL").rfind("ORA-01489: ", 0),
              0u);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1000000000);

    // A limit at the pages the schema already has: the next row that needs a page fills it.
    sqlite("CREATE TABLE korva.cheia (texto TEXT)");
    sqlite("PRAGMA korva.max_page_count = 1");
    EXPECT_EQ(failure("INSERT INTO KORVA.CHEIA VALUES ('" + std::string(100000, 'x') + "')")
                  .rfind("ORA-01653: ", 0),
              0u);

    sqlite3_progress_handler(
        db, 1, [](void*) { return 1; }, nullptr);
    EXPECT_EQ(failure("SELECT DUMMY FROM DUAL").rfind("ORA-01013: ", 0), 0u);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);

    sqlite3_set_authorizer(
        db,
        [](void*, int, const char*, const char*, const char*, const char*) { return SQLITE_DENY; },
        nullptr);
    EXPECT_EQ(failure("SELECT 1 FROM DUAL").rfind("ORA-01031: ", 0), 0u);
    sqlite3_set_authorizer(db, nullptr, nullptr);
}

} // namespace
