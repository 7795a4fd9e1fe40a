#include "DialectFixture.h"

#include <sqlite3.h>

namespace {

class Decimal : public DialectTest {
protected:
    // SQLite's storage class of column V of an Oracle query's first row. TYPEOF is SQLite's
    // own, which the adapter refuses, so it wraps the translated statement.
    std::string storageClass(const std::string& oracleQuery) {
        const std::string sql = "SELECT typeof(V) FROM (" + translate(oracleQuery).back() + ")";
        sqlite3_stmt* stmt = nullptr;
        std::string type;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return type;
    }
};

// Rows print numbers with 15 digits, so binary noise shows in a difference that should be 0.
TEST_F(Decimal, NumbersAddSubtractAndMultiplyAsDecimals) {
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"0.1 + 0.2 - 0.3", "0"},
        {"0.3 - 0.1 - 0.2", "0"},
        {"0.1 * 3 - 0.3", "0"},
        {"1.1 * 1.1 - 1.21", "0"},
        {"100.1 - 100", "0.1"},
        {"CASE WHEN 0.1 + 0.2 = 0.3 THEN 'igual' ELSE 'diferente' END", "igual"},
        {"45710 + 0.9999", "45710.9999"},
        // Precedence, signs and grouping as Oracle reads them.
        {"1 + 2 * 3 - 4", "3"},
        {"10 - 2 - 3", "5"},
        {"2 * (3 + 4)", "14"},
        {"-2 * -3 - -1", "7"},
        {"7 / 2 * 2 + 1", "8"},
        {"2 * 3 || 'x'", "6x"},
        {"NVL(NULL, 1) + 1", "2"},
        {"NULL + 1", "NULL"},
        {"NULL * 0.5", "NULL"},
        // Past 64 bits whole numbers carry on as numbers.
        {"9223372036854775807 + 1", "9.22337203685478e+18"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(std::string("SELECT ") + c.expression + " FROM DUAL"), Rows({{c.expected}}))
            << c.expression;
    // Whole numbers stay whole.
    EXPECT_EQ(storageClass("SELECT 7 + 2 V FROM DUAL"), "integer");
    EXPECT_EQ(storageClass("SELECT 7 * 0.5 V FROM DUAL"), "real");
}

TEST_F(Decimal, SumsAddAsDecimalsAndAGroupThatCancelsOutIsDropped) {
    sqlite("CREATE TABLE main.MOVIMENTO(CHAVE INTEGER, QUANTIDADE NUMBER);"
           "INSERT INTO MOVIMENTO VALUES (1, 0.1), (1, 0.2), (1, -0.3), (2, 0.1), (2, 0.2), "
           "(3, 4), (3, 5), (4, NULL), (5, 1e30), (5, 1e-10), (5, -1e30), (5, 2.5)");
    EXPECT_EQ(rows("SELECT CHAVE, SUM(QUANTIDADE) FROM MOVIMENTO GROUP BY CHAVE "
                   "HAVING SUM(QUANTIDADE) <> 0 ORDER BY CHAVE"),
              Rows({{"2", "0.3"}, {"3", "9"}, {"5", "2.5000000001"}}));
    EXPECT_EQ(rows("SELECT SUM(QUANTIDADE) - 0.3 FROM MOVIMENTO WHERE CHAVE = 2"), Rows({{"0"}}));
    EXPECT_EQ(storageClass("SELECT SUM(QUANTIDADE) V FROM MOVIMENTO WHERE CHAVE = 2"), "real");
    EXPECT_EQ(rows("SELECT SUM(DISTINCT QUANTIDADE) FROM MOVIMENTO WHERE CHAVE = 3"),
              Rows({{"9"}}));
    EXPECT_EQ(storageClass("SELECT SUM(QUANTIDADE) V FROM MOVIMENTO WHERE CHAVE = 3"), "integer");
    EXPECT_EQ(rows("SELECT SUM(QUANTIDADE) FROM MOVIMENTO WHERE CHAVE IN (0, 4)"),
              Rows({{"NULL"}}));
    // Past 38 digits the rows still add exactly, so their order never changes the sum.
    EXPECT_EQ(rows("SELECT SUM(QUANTIDADE) FROM MOVIMENTO WHERE CHAVE = 5"),
              Rows({{"2.5000000001"}}));
    EXPECT_EQ(rows("SELECT SUM(QUANTIDADE) FROM (SELECT QUANTIDADE FROM MOVIMENTO WHERE CHAVE = 5 "
                   "ORDER BY QUANTIDADE DESC)"),
              Rows({{"2.5000000001"}}));
    EXPECT_EQ(rows("SELECT SUM(QUANTIDADE) OVER (ORDER BY ROWID ROWS BETWEEN 1 PRECEDING AND "
                   "CURRENT ROW) - 0.3 FROM MOVIMENTO WHERE CHAVE = 2 ORDER BY ROWID"),
              Rows({{"-0.2"}, {"0"}}));
    // A frame that slides past its first row takes rows out again (the inverse step), of whole
    // numbers and of decimals: 1, 3, 5 and 0.1, 0.3, 0.5.
    for (const auto& [scale, expected] :
         {std::pair{"1", Rows{{"1"}, {"3"}, {"5"}}}, {"0.1", Rows{{"0.1"}, {"0.3"}, {"0.5"}}}})
        EXPECT_EQ(rows(std::string("SELECT SUM(N * ") + scale +
                       ") OVER (ORDER BY N ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) FROM "
                       "(SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 3 "
                       "FROM DUAL) ORDER BY N"),
                  expected)
            << scale;
}

TEST_F(Decimal, OperatorsBecomeCallsOfTheDecimalFunctions) {
    EXPECT_EQ(
        translate("SELECT A + B * C - D / 2, COUNT(*), T.* FROM T"),
        std::vector<std::string>(
            {"SELECT ORA_SUB(ORA_ADD_X(A, ORA_MUL_X(B, C)), ORA_DIV_X(D, 2)) AS \"A+B*C-D/2\", "
             "COUNT(*), T.* FROM T"}));
}

} // namespace
