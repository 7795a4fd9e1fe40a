// Oracle's NUMBER arithmetic, case by case, each with the section of Oracle's SQL Language
// Reference it rests on. TO_CHAR shows a value's every digit; a row's plain number is the
// double the value leaves the server as.
#include "DialectFixture.h"

#include <sqlite3.h>

namespace {

struct Case {
    const char* expression;
    // The value, or the error code the statement fails with.
    const char* expected;
};

// NUMBER's largest magnitude of three digits, 9.99E125, written out.
const std::string kLargestText = "999" + std::string(123, '0');
const char* const kLargest = kLargestText.c_str();

class OracleNumbers : public DialectTest {
protected:
    // The digits with a decimal point: the session's decimal character is another case's.
    void SetUp() override {
        DialectTest::SetUp();
        execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'");
    }

    void expectCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string sql = std::string("SELECT ") + c.expression + " FROM DUAL";
            if (std::string_view(c.expected).rfind("ORA-", 0) == 0)
                EXPECT_NE(failure(sql).find(c.expected), std::string::npos) << sql;
            else
                EXPECT_EQ(rows(sql), Rows({{c.expected}})) << sql;
        }
    }
};

// "NUMBER Data Type": up to 20 base-100 digits, 38 to 40 decimal digits by where the point
// falls; "Arithmetic Operators": the result of / is a NUMBER of that precision.
TEST_F(OracleNumbers, QuotientsKeepNumbersPrecision) {
    expectCases({
        {"TO_CHAR(1/3)", ".3333333333333333333333333333333333333333"},
        {"LENGTH(TO_CHAR(1/3))", "41"},
        {"TO_CHAR(2/3)", ".6666666666666666666666666666666666666667"},
        {"TO_CHAR(1/7)", ".1428571428571428571428571428571428571429"},
        // The first base-100 digit holds 3 or 14 alone: 39 or 40 digits in all.
        {"TO_CHAR(10/3)", "3.33333333333333333333333333333333333333"},
        {"TO_CHAR(100/7)", "14.28571428571428571428571428571428571429"},
        {"TO_CHAR(1000/7)", "142.857142857142857142857142857142857143"},
        {"TO_CHAR(1/3*3)", ".9999999999999999999999999999999999999999"},
        {"TO_CHAR(1/3 + 1/3 + 1/3)", ".9999999999999999999999999999999999999999"},
        {"7/2", "3.5"},
        {"TO_CHAR(1/8)", ".125"},
        // A divisor of 40 digits divides digit by digit.
        {"TO_CHAR(1/(1/3))", "3"},
        {"TO_CHAR((2/3)/(1/3))", "2"},
        // A value leaves the server as the nearest double.
        {"1/3*3", "1"},
        {"TO_CHAR(SUM(1/3))", ".3333333333333333333333333333333333333333"},
        {"'x' || 1/4", "x.25"},
    });
}

// "Arithmetic Operators" and "NUMBER Data Type": decimal operands compute exactly, and whole
// numbers of any size stay exact.
TEST_F(OracleNumbers, DecimalsAndWholeNumbersComputeExactly) {
    expectCases({
        {"TO_CHAR(0.1 + 0.2)", ".3"},
        {"TO_CHAR(1 - 0.9)", ".1"},
        {"TO_CHAR(1.1 * 1.1)", "1.21"},
        {"TO_CHAR(9007199254740993 + 0.5)", "9007199254740993.5"},
        {"TO_CHAR(9223372036854775807 + 1)", "9223372036854775808"},
        {"TO_CHAR(99999999999999999999 + 1)", "100000000000000000000"},
        {"TO_CHAR(0.12345678901234567891 * 10)", "1.2345678901234567891"},
        {"TO_CHAR((9223372036854775807 + 1) * 1000 - 1)", "9223372036854775807999"},
        // 40 nines from the units' base-100 digit on hold 39 digits: they round up.
        {"TO_CHAR(1/3 * 3000000000000000000000)", "1000000000000000000000"},
        {"TO_CHAR(1/3 * 300000000000000000000)", "99999999999999999999.99999999999999999999"},
        // Under 1E-130 a NUMBER is 0.
        {"TO_CHAR(1e-130 / 10)", "0"},
    });
}

// "Comparison Conditions": a computed number is compared by its value, not by the double
// nearest to it.
TEST_F(OracleNumbers, ComparisonsSeeEveryDigit) {
    expectCases({
        {"CASE WHEN 1/3*3 = 1 THEN 'S' ELSE 'N' END", "N"},
        {"CASE WHEN 1/3*3 <> 1 THEN 'S' ELSE 'N' END", "S"},
        {"CASE WHEN 1/3*3 < 1 THEN 'S' ELSE 'N' END", "S"},
        {"CASE WHEN 1 <= 1/3*3 THEN 'S' ELSE 'N' END", "N"},
        {"CASE WHEN 1 > 1/3*3 THEN 'S' ELSE 'N' END", "S"},
        {"CASE WHEN 1/3*3 >= 1 THEN 'S' ELSE 'N' END", "N"},
        {"CASE WHEN 1 BETWEEN 0 AND (1/3*3) THEN 'S' ELSE 'N' END", "N"},
        {"CASE WHEN 1/3 + 1/3 + 1/3 = 1/3*3 THEN 'S' ELSE 'N' END", "S"},
        {"CASE WHEN 2/3 > 1/3*2 THEN 'S' ELSE 'N' END", "S"},
        {"CASE WHEN 0.1 + 0.2 = 0.3 THEN 'S' ELSE 'N' END", "S"},
    });
}

// "Numeric Functions": ROUND (number), MOD; "Arithmetic Operators": division by zero
// (ORA-01476) and NUMBER's range, under 1E126 (ORA-01426, "NUMBER Data Type").
TEST_F(OracleNumbers, RoundModAndArithmeticErrors) {
    expectCases({
        {"TO_CHAR(ROUND(2/3, 20))", ".66666666666666666667"},
        {"ROUND(1000499999999999999/1e18, 3)", "1"},
        {"TO_CHAR(ROUND(1000500000000000000/1e18, 3))", "1.001"},
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(15.193, 1)", "15.2"},
        {"ROUND(15.193, -1)", "20"},
        // "Numeric Functions": FLOOR, CEIL, ABS, SIGN.
        {"FLOOR(1/3*3)", "0"},
        {"CEIL(1/3*3)", "1"},
        {"FLOOR(-2.5)", "-3"},
        {"CEIL(-2.5)", "-2"},
        {"TO_CHAR(ABS(-1/3))", ".3333333333333333333333333333333333333333"},
        {"SIGN(1/3*3 - 1)", "-1"},
        {"TO_CHAR(FLOOR(9007199254740993 + 0.5))", "9007199254740993"},
        {"MOD(11, 4)", "3"},
        {"MOD(-11, 4)", "-3"},
        {"MOD(11, -4)", "3"},
        {"MOD(7, 0)", "7"},
        {"MOD(7.5, 0)", "7.5"},
        {"TO_CHAR(MOD(11.6, 2.1))", "1.1"},
        {"TO_CHAR(MOD(1/3, 0.1))", ".0333333333333333333333333333333333333333"},
        {"1/0", "ORA-01476"},
        {"'abc' + 1", "ORA-01722"},
        {"1.5/(2 - 2)", "ORA-01476"},
        {"9.99E125*10", "ORA-01426"},
        {"1e308 + 1e308", "ORA-01426"},
        {"SUM(1e300)", "ORA-01426"},
        {"TO_CHAR(9.99E125 + 0) || ''", kLargest},
    });
}

// "Aggregate Functions": SUM and AVG of NUMBER; a quotient of sums of which the divisor is
// zero fails as any division by zero ("Arithmetic Operators").
TEST_F(OracleNumbers, SumsAndAveragesOfNumbers) {
    sqlite("CREATE TABLE main.MOVIMENTO(V NUMBER, Q NUMBER);"
           "INSERT INTO MOVIMENTO VALUES (10, 1), (5.5, -1), (1, 0.1), (2, 0.2), (0.3, -0.3)");
    EXPECT_NE(failure("SELECT SUM(V) / SUM(Q) FROM MOVIMENTO").find("ORA-01476"),
              std::string::npos);
    EXPECT_EQ(rows("SELECT DECODE(SUM(Q), 0, NULL, SUM(V) / SUM(Q)) FROM MOVIMENTO"),
              Rows({{"NULL"}}));
    EXPECT_EQ(rows("SELECT TO_CHAR(AVG(V)), TO_CHAR(SUM(V) / 3) FROM MOVIMENTO WHERE Q > 0"),
              Rows({{"4.33333333333333333333333333333333333333",
                     "4.33333333333333333333333333333333333333"}}));
    EXPECT_EQ(rows("SELECT AVG(V) FROM MOVIMENTO WHERE Q < 0"), Rows({{"2.9"}}));
    EXPECT_EQ(rows("SELECT SUM(V) FROM MOVIMENTO WHERE V > 100"), Rows({{"NULL"}}));
}

} // namespace

// "Comparison Conditions" with a column on the other side: the exact comparison keeps the
// column's index usable, as the consumption statements' period does.
TEST_F(OracleNumbers, AComparedColumnKeepsItsIndex) {
    sqlite("CREATE TABLE main.MOV(D REAL, Q REAL); CREATE INDEX main.MOV_D ON MOV(D);"
           "INSERT INTO MOV VALUES (1, 0.5), (1.9999, 1), (2.5, 1)");
    const std::string oracle = "SELECT COUNT(*) FROM MOV WHERE D BETWEEN :A AND (:B + 0.9999)";
    const std::string plan = "EXPLAIN QUERY PLAN " + translate(oracle).back();
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, plan.c_str(), -1, &stmt, nullptr), SQLITE_OK) << plan;
    std::string detail;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        detail += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
    sqlite3_finalize(stmt);
    EXPECT_NE(detail.find("USING COVERING INDEX MOV_D"), std::string::npos) << detail;
    EXPECT_EQ(rows(oracle, {{"A", 1.0}, {"B", 1.0}}), Rows({{"2"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOV WHERE Q < 1/3*3"), Rows({{"1"}}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOV WHERE Q >= 1/3*3"), Rows({{"2"}}));
    // Both sides computed: .999… (40 digits) is under 1 + 0.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM MOV WHERE 1/3*3 < D + 0"), Rows({{"3"}}));
}
