#include "platform/db/PostgresTranslator.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcServerDialect.h"
#include "platform/sql/DialectError.h"

#include <gtest/gtest.h>

using platform::db::translateForPostgres;

namespace {

std::string steps(const std::string& oracle) {
    std::string out;
    for (const std::string& step : translateForPostgres(oracle).steps)
        out += (out.empty() ? "" : " ;; ") + step;
    return out;
}

} // namespace

TEST(PostgresTranslator, TranslatesEachOracleConstruct) {
    const struct {
        const char* what;
        const char* oracle;
        const char* postgres;
    } cases[] = {
        {"outer joins in dependency order",
         "SELECT A.X FROM T1 A, T2 B, T3 C WHERE C.K(+) = B.K AND B.K(+) = A.K",
         "SELECT A.X FROM T1 A LEFT JOIN T2 B ON B.K = A.K LEFT JOIN T3 C ON C.K = B.K"},
        {"an ON clause sees every table before it",
         "SELECT 1 FROM T1 A, T2 B, T3 C WHERE C.K(+) = A.K AND B.K = A.K",
         "SELECT 1 FROM T1 A CROSS JOIN T2 B LEFT JOIN T3 C ON C.K = A.K WHERE B.K = A.K"},
        {"CONNECT BY",
         "SELECT OB.C FROM KORVA_GER.OBJETO_CUSTO OB WHERE :F = 'S' START WITH OB.C IN (1) "
         "CONNECT BY PRIOR OB.C = OB.PAI",
         "SELECT OB.C FROM (WITH RECURSIVE ORA_CONNECT_1 AS (SELECT OB.* FROM "
         "KORVA_GER.OBJETO_CUSTO OB WHERE OB.C IN (1) UNION SELECT OB.* FROM "
         "KORVA_GER.OBJETO_CUSTO OB JOIN ORA_CONNECT_1 ON ORA_CONNECT_1.C = OB.PAI) SELECT * "
         "FROM ORA_CONNECT_1) OB WHERE :F = 'S'"},
        {"DECODE on literals and on NULL-safe searches",
         "SELECT DECODE(:T, 0, NULL, R.T) A, DECODE(X, Y, 1, 2) B FROM R",
         "SELECT (CASE :T WHEN 0 THEN NULL ELSE R.T END) A, (CASE WHEN X IS NOT DISTINCT FROM "
         "Y THEN 1 ELSE 2 END) B FROM R"},
        {"a subquery in FROM gets a name", "SELECT MIN(D) P FROM (SELECT D FROM T)",
         "SELECT MIN(D) P FROM (SELECT D FROM T) korva_sub_1"},
        {"bare routines and pseudo-columns",
         "SELECT SYSDATE, USER, KORVA.PKG_KORVA.GET_EMPRESA E FROM DUAL",
         "SELECT oracle.sysdate() \"SYSDATE\", upper(session_user) \"USER\", "
         "korva.pkg_korva__get_empresa() E FROM DUAL"},
        {"quoted upper-case names", "select user \"USER\" from dual",
         "select upper(session_user) \"user\" from dual"},
        {"DELETE without FROM and a session table", "DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave",
         "DELETE FROM pg_temp.clausula_in WHERE CHAVE = :CHAVE"},
        {"concatenation counts NULL as empty and '' is NULL",
         "SELECT F.C || ' - ' || F.N D, NVL(X, '') FROM F",
         "SELECT (NULLIF((CONCAT(F.C, ' - ', F.N)), '')) D, COALESCE(X, NULL) FROM F"},
        {"a block becomes calls",
         "BEGIN KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; DELETE "
         "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO; COMMIT; END;",
         "CALL korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia() ;; DELETE FROM "
         "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"},
        {"concatenation of a CASE, a signed number and a call",
         "SELECT CASE WHEN A = 1 THEN 'x' END || -1 || TO_CHAR(B, '00') FROM T MINUS SELECT "
         "NULL FROM DUAL",
         "SELECT (NULLIF((CONCAT(CASE WHEN A = 1 THEN 'x' END, - 1, TO_CHAR(B, '00'))), '')) FROM "
         "T EXCEPT SELECT NULL FROM DUAL"},
        {"a subquery joined without a name",
         "SELECT 1 FROM (SELECT K FROM U), T A, V B WHERE B.K(+) = A.K",
         "SELECT 1 FROM (SELECT K FROM U) korva_sub_1 CROSS JOIN T A LEFT JOIN V B ON B.K = A.K"},
        {"a block with a parameter", "BEGIN\n  KORVA.PKG_KORVA.SET_EMPRESA(:empresa);\nEND;",
         "CALL korva.pkg_korva__set_empresa(:EMPRESA)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(steps(c.oracle), c.postgres) << c.what;
}

TEST(PostgresTranslator, SetRoleLeavesThePasswordToTheServer) {
    const auto translation =
        translateForPostgres("SET ROLE KORVA_USER IDENTIFIED BY \"s;e\"\"nh'a\"");
    EXPECT_FALSE(translation.cacheable);
    ASSERT_EQ(translation.steps.size(), 2u);
    EXPECT_EQ(translation.steps[0], "SELECT korva.verifica_papel(:KORVA_PAPEL, :KORVA_SENHA)");
    EXPECT_EQ(translation.steps[1], "SET ROLE \"korva_user\"");
    for (const std::string& step : translation.steps)
        EXPECT_EQ(step.find("nh'a"), std::string::npos) << step;
    ASSERT_EQ(translation.texts.size(), 2u);
    EXPECT_EQ(translation.texts[0].second, "KORVA_USER");
    EXPECT_EQ(translation.texts[1].second, "s;e\"nh'a");
}

TEST(PostgresTranslator, RefusesWhatItDoesNotKnowNamingIt) {
    const struct {
        const char* oracle;
        const char* named;
    } cases[] = {
        {"MERGE INTO T USING S ON (1 = 1)", "MERGE"},
        {"BEGIN X := 1; END;", "atribuição"},
        {"BEGIN KORVA.P(A => 1); END;", "argumento nomeado"},
        {"SELECT 'aberto FROM DUAL", "ORA-"},
        {"SELECT ROWNUM FROM DUAL", "ROWNUM"},
        {"SET ROLE KORVA_USER IDENTIFIED BY \"sem fim", "ORA-01979"},
    };
    for (const auto& c : cases) {
        try {
            translateForPostgres(c.oracle);
            ADD_FAILURE() << c.oracle;
        } catch (const platform::sql::DialectError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("sem fim"), std::string::npos);
        }
    }
}

TEST(OdbcServerDialect, TheSettingOverridesTheServersName) {
    using platform::db::OdbcServerDialect;
    using platform::db::odbcServerDialect;
    EXPECT_EQ(odbcServerDialect("", "PostgreSQL"), OdbcServerDialect::PostgreSql);
    EXPECT_EQ(odbcServerDialect("", "Oracle"), OdbcServerDialect::Oracle);
    EXPECT_EQ(odbcServerDialect(" PostgreSQL ", "Oracle"), OdbcServerDialect::PostgreSql);
    EXPECT_EQ(odbcServerDialect("oracle", "PostgreSQL"), OdbcServerDialect::Oracle);
    EXPECT_THROW(odbcServerDialect("mysql", "PostgreSQL"), platform::db::DatabaseError);
}
