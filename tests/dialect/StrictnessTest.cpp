#include "DialectFixture.h"

// What Oracle refuses the test server refuses too, with Oracle's code, although SQLite would
// run it; and the Oracle forms the module writes still run.
namespace {

class Strictness : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE KORVA_MAT.FAMILIA(CODIGO_FAMILIA INTEGER, NOME TEXT);"
               "INSERT INTO KORVA_MAT.FAMILIA VALUES (1, 'Aço'), (2, 'Tintas'), (3, NULL);"
               "CREATE TABLE KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO INTEGER, CODIGO_PAI "
               "INTEGER, DESCRICAO TEXT);"
               "INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (1, NULL, 'Fábrica'), (11, 1, 'Corte'),"
               "(111, 11, 'Serra'), (2, NULL, 'Escritório');"
               "CREATE TABLE KORVA.CLAUSULA_IN(CHAVE INTEGER, NUMERO NUMBER);"
               "INSERT INTO KORVA.CLAUSULA_IN VALUES (1, 10), (2, 20)");
    }
};

TEST_F(Strictness, RefusesWhatOracleRefusesWithItsCode) {
    const struct {
        const char* sql;
        const char* code;
    } cases[] = {
        // SQLite's own clauses, operators and literals.
        {"SELECT 1 FROM DUAL LIMIT 1", "ORA-00933"},
        {"SELECT NOME FROM KORVA_MAT.FAMILIA ORDER BY 1 LIMIT :N OFFSET 1", "ORA-00933"},
        {"SELECT 1 FROM DUAL;", "ORA-00911"},
        {"SELECT 1 FROM DUAL WHERE 'A' GLOB 'A*'", "ORA-00920"},
        {"SELECT 1 FROM DUAL WHERE DUMMY NOT REGEXP 'x'", "ORA-00920"},
        {"SELECT 1 FROM DUAL WHERE DUMMY NOT NULL", "ORA-00920"},
        {"SELECT 1 FROM DUAL WHERE DUMMY ISNULL", "ORA-00920"},
        {"SELECT 1 FROM DUAL WHERE 1 == 1", "ORA-00936"},
        {"SELECT 1 FROM DUAL WHERE 1 IS 1", "ORA-00908"},
        {"SELECT 1 FROM DUAL WHERE DUMMY IS NOT 'X'", "ORA-00908"},
        {"INSERT OR REPLACE INTO KORVA.CLAUSULA_IN (CHAVE) VALUES (3)", "ORA-00925"},
        {"INSERT INTO KORVA.CLAUSULA_IN (CHAVE) VALUES (3), (4)", "ORA-00933"},
        {"SELECT `DUMMY` FROM DUAL", "ORA-00911"},
        {"SELECT 1 FROM DUAL EXCEPT SELECT 2 FROM DUAL", "ORA-00933"},
        {"WITH RECURSIVE Q(N) AS (SELECT 1 FROM DUAL) SELECT N FROM Q", "ORA-00905"},
        {"SELECT TRUE FROM DUAL", "ORA-00904"},
        {"SELECT 1 FROM DUAL WHERE 1 = FALSE", "ORA-00904"},
        {"SELECT \"abc\" FROM DUAL", "ORA-00904"},
        {"SELECT *, DUMMY FROM DUAL", "ORA-00923"},
        // SELECT without FROM, AS before a table alias.
        {"SELECT 1", "ORA-00923"},
        {"SELECT 1 UNION SELECT 2 FROM DUAL", "ORA-00923"},
        {"SELECT (SELECT 1) FROM DUAL", "ORA-00923"},
        {"SELECT F.NOME FROM KORVA_MAT.FAMILIA AS F", "ORA-00933"},
        {"DELETE FROM KORVA.CLAUSULA_IN AS C WHERE C.CHAVE = 1", "ORA-00933"},
        // Reserved words as unquoted names or aliases.
        {"select user USER from dual", "ORA-00923"},
        {"SELECT 1 AS DATE FROM DUAL", "ORA-00923"},
        {"SELECT NOME FROM KORVA_MAT.FAMILIA SIZE", "ORA-00933"},
        {"SELECT NOME FROM KORVA_MAT.FAMILIA WHERE SIZE = 1", "ORA-00936"},
        {"SELECT F.DATE FROM KORVA_MAT.FAMILIA F", "ORA-01747"},
        {"SELECT 1 FROM DUAL WHERE", "ORA-00936"},
        // Functions: SQLite's, internal ones, wrong counts, Oracle's the server lacks.
        {"SELECT IFNULL(NULL, 1) FROM DUAL", "ORA-00904"},
        {"SELECT GROUP_CONCAT(NOME) FROM KORVA_MAT.FAMILIA", "ORA-00904"},
        {"SELECT TYPEOF(1) FROM DUAL", "ORA-00904"},
        {"SELECT PRINTF('%d', 1) FROM DUAL", "ORA-00904"},
        {"SELECT DATE('now') FROM DUAL", "ORA-00904"},
        {"SELECT ORA_CONCAT('a', 'b') FROM DUAL", "ORA-00904"},
        {"SELECT \"USER\"() FROM DUAL", "ORA-00904"},
        {"SELECT KORVA.NAO_EXISTE(1) FROM DUAL", "ORA-00904"},
        {"SELECT MAX(1, 2) FROM DUAL", "ORA-00909"},
        {"SELECT NVL(1) FROM DUAL", "ORA-00909"},
        {"SELECT TRANSLATE('a', 'a', 'b') FROM DUAL",
         "ORA-00900: construção não suportada: TRANSLATE"},
        {"SELECT CURRENT_TIMESTAMP FROM DUAL", "ORA-00900: construção não suportada"},
        {"SELECT CAST(1 AS TEXT) FROM DUAL", "ORA-00902"},
        {"SELECT CAST(1 AS BOOLEAN) FROM DUAL", "ORA-00902"},
        // Oracle has no ORDER BY in a subquery of an expression.
        {"SELECT 1 FROM DUAL WHERE 1 IN (SELECT CHAVE FROM KORVA.CLAUSULA_IN ORDER BY 1)",
         "ORA-00907"},
    };
    for (const auto& c : cases) {
        const std::string message = failure(c.sql);
        EXPECT_EQ(message.rfind(c.code, 0), 0u) << c.sql << "\n" << message;
    }
}

TEST_F(Strictness, TheOracleFormsOfTheModuleStillRun) {
    using platform::db::Variant;
    const struct {
        const char* sql;
        Rows expected;
        platform::db::ParamValues params = {};
    } cases[] = {
        {"select user \"USER\" from dual", {{"ANA"}}},
        {"SELECT SYSDATE Data FROM DUAL", {{"45000.75"}}},
        {"SELECT DECODE(CODIGO_FAMILIA, 1, 'um', NULL, 'nada', 'outro') FROM KORVA_MAT.FAMILIA "
         "ORDER BY CODIGO_FAMILIA",
         {{"um"}, {"outro"}, {"outro"}}},
        {"SELECT NVL(NOME, '-') FROM KORVA_MAT.FAMILIA WHERE NOME IS NULL", {{"-"}}},
        {"SELECT F.CODIGO_FAMILIA, O.DESCRICAO FROM KORVA_MAT.FAMILIA F, KORVA_GER.OBJETO_CUSTO O "
         "WHERE F.CODIGO_FAMILIA = O.CODIGO_OBJETO_CUSTO(+) ORDER BY 1",
         {{"1", "Fábrica"}, {"2", "Escritório"}, {"3", "NULL"}}},
        {"SELECT CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO START WITH CODIGO_OBJETO_CUSTO = "
         "1 "
         "CONNECT BY PRIOR CODIGO_OBJETO_CUSTO = CODIGO_PAI ORDER BY 1",
         {{"1"}, {"11"}, {"111"}}},
        {"SELECT TO_CHAR(7, '00'), TO_CHAR(1234.5, 'FM9,990.00'), TO_CHAR(SYSDATE, 'DD/MM/YYYY') "
         "FROM DUAL",
         {{" 07", "1,234.50", "15/03/2023"}}},
        {"SELECT CODIGO_FAMILIA FROM KORVA_MAT.FAMILIA MINUS SELECT 2 FROM DUAL ORDER BY 1",
         {{"1"}, {"3"}}},
        {"SELECT NOME FROM KORVA_MAT.FAMILIA ORDER BY NOME DESC NULLS LAST",
         {{"Tintas"}, {"Aço"}, {"NULL"}}},
        {"SELECT \"NOME\" FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = 1", {{"Aço"}}},
        {"WITH Q AS (SELECT CHAVE FROM KORVA.CLAUSULA_IN) SELECT COUNT(*) TOTAL FROM Q", {{"2"}}},
        {"SELECT * FROM (SELECT NOME FROM KORVA_MAT.FAMILIA WHERE NOME IS NOT NULL ORDER BY NOME) "
         "WHERE NOME LIKE :P ESCAPE '\\'",
         {{"Tintas"}},
         {{"P", Variant("T%")}}},
        {"SELECT CAST(NUMERO AS NUMBER(10, 2)), CAST(CHAVE AS VARCHAR2(5)) FROM KORVA.CLAUSULA_IN "
         "WHERE CHAVE IN (SELECT 1 FROM DUAL)",
         {{"10", "1"}}},
        {"SELECT ROW_NUMBER() OVER (ORDER BY NUMERO DESC ROWS BETWEEN UNBOUNDED PRECEDING AND "
         "CURRENT ROW) N FROM KORVA.CLAUSULA_IN ORDER BY N",
         {{"1"}, {"2"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.sql, c.params), c.expected) << c.sql;

    execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:E); KORVA.SET_NLS_PARAMETERS; END;",
            {{"E", Variant(2)}});
    EXPECT_EQ(calls, (std::vector<std::string>{"SET_EMPRESA(2)", "SET_NLS_PARAMETERS"}));
    execute("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = 1");
    execute("UPDATE KORVA.CLAUSULA_IN C SET NUMERO = NUMERO + 1 WHERE C.CHAVE = 2");
    EXPECT_EQ(rows("SELECT CHAVE, NUMERO FROM KORVA.CLAUSULA_IN"), (Rows{{"2", "21"}}));
}

} // namespace
