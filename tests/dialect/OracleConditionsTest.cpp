#include "OracleCaseTable.h"

// Conditions, refusals and column labels as Oracle's SQL Language Reference and its error
// messages describe them; each group names the section.
namespace {

class OracleConditions : public OracleCases {
protected:
    void SetUp() override {
        OracleCases::SetUp();
        sqlite("CREATE TABLE KORVA.N(V NUMBER); INSERT INTO KORVA.N VALUES (1), (2), (3);"
               "CREATE TABLE KORVA.NN(V NUMBER); INSERT INTO KORVA.NN VALUES (2), (NULL)");
    }
};

TEST_F(OracleConditions, AnyAndAllCompareWithEveryValue) {
    // "Comparison Conditions": ANY (SOME) is true when the comparison holds for some value,
    // FALSE for no rows; ALL when it holds for every value, TRUE for no rows; a NULL among the
    // values leaves an undecided answer NULL (neither the condition nor its negation holds).
    const char* const decide = "SELECT CASE WHEN %s THEN 'T' WHEN NOT (%s) THEN 'F' ELSE 'N' END "
                               "FROM DUAL";
    const struct {
        const char* condition;
        const char* answer;
    } cases[] = {
        {"2 > ANY (SELECT V FROM KORVA.N)", "T"},
        {"1 > ANY (SELECT V FROM KORVA.N)", "F"},
        {"4 > ALL (SELECT V FROM KORVA.N)", "T"},
        {"3 > ALL (SELECT V FROM KORVA.N)", "F"},
        {"3 <> ALL (SELECT V FROM KORVA.NN)", "N"},
        {"2 <> ALL (SELECT V FROM KORVA.NN)", "F"},
        {"2 = SOME (SELECT V FROM KORVA.NN)", "T"},
        {"3 = ANY (SELECT V FROM KORVA.NN)", "N"},
        {"1 = ANY (SELECT V FROM KORVA.N WHERE V > 5)", "F"},
        {"1 = ALL (SELECT V FROM KORVA.N WHERE V > 5)", "T"},
        {"1 + 1 = ANY (1, 2)", "T"},
        {"3 <> ALL (1, NULL)", "N"},
    };
    for (const auto& c : cases) {
        char sql[400];
        std::snprintf(sql, sizeof sql, decide, c.condition, c.condition);
        expectAnswers({{sql, c.answer}});
    }
    // Correlated, in a WHERE clause.
    expectAnswers({{"SELECT V FROM KORVA.N X WHERE X.V >= ALL (SELECT V FROM KORVA.N)", "3"}});
}

TEST_F(OracleConditions, SqliteOnlyFormsAreRefusedWithOraclesCodes) {
    // Oracle's grammar has none of these forms ("SELECT", "INSERT", "Pattern-matching
    // Conditions: LIKE" for ESCAPE, "Analytic Functions: NTILE"); GROUP BY of a number groups by
    // that constant in Oracle, which the server does not emulate.
    expectAnswers({
        {"SELECT 1 FROM DUAL WHERE 1 IN ()", "ORA-00936"},
        {"SELECT 1 FROM KORVA.N NOT INDEXED", "ORA-00933"},
        {"SELECT 1 FROM KORVA.N INDEXED BY I", "ORA-00933"},
        {"SELECT * FROM (VALUES (1))", "ORA-00928"},
        {"SELECT 1 FROM DUAL WHERE 'a' = 'A' COLLATE NOCASE", "ORA-00933"},
        {"INSERT INTO KORVA.N VALUES (1) ON CONFLICT DO NOTHING", "ORA-00933"},
        {"DELETE FROM KORVA.N RETURNING V", "ORA-00925"},
        {"SELECT COUNT(*) FROM KORVA.N GROUP BY 1", "ORA-00900: construção não suportada"},
        {"SELECT +'a' FROM DUAL", "ORA-01722"},
        {"SELECT +'12' + 1 FROM DUAL", "13"},
        {"SELECT 1 FROM DUAL WHERE 'a' LIKE 'a' ESCAPE 'xx'", "ORA-01425"},
        {"SELECT NTILE(0) OVER (ORDER BY V) FROM KORVA.N", "ORA-01428"},
        {"SELECT NTILE(V - 1) OVER (ORDER BY V) FROM KORVA.N", "ORA-01428"},
    });
}

TEST_F(OracleConditions, ExpressionColumnsAreLabelledAsWritten) {
    // Oracle labels an unaliased expression with its text, upper-cased and without blanks (also
    // inside literals), cut at 128 bytes; a column keeps its name, an unquoted alias is an
    // upper-case name ("Database Object Names and Qualifiers").
    const struct {
        std::string sql;
        QStringList labels;
    } cases[] = {
        {"SELECT 9.99E125 * 10, v + 1, count(*) FROM KORVA.N GROUP BY V",
         {"9.99E125*10", "V+1", "COUNT(*)"}},
        {"SELECT nvl(V, 0) / 2, V, X.V total, SYSDATE FROM KORVA.N X",
         {"NVL(V,0)/2", "V", "TOTAL", "SYSDATE"}},
        {"SELECT DISTINCT substr('a bc', 2) FROM DUAL", {"SUBSTR('ABC',2)"}},
        {"SELECT '" + std::string(200, 'x') + "' FROM DUAL", {QString("'") + QString(127, 'X')}},
    };
    for (const auto& c : cases) {
        auto cursor = connection->query(QString::fromStdString(c.sql), {});
        EXPECT_EQ(cursor->columns(), c.labels) << c.sql;
    }
}

} // namespace
