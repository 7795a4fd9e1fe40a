// Oracle's types and conversions as its SQL Language Reference documents them, case by case; each
// case names the section it rests on.
#include "DialectFixture.h"

namespace {

class OracleTypes : public DialectTest {};

// Sections of the Oracle Database SQL Language Reference.
constexpr const char* kConversion = "Data Types: Implicit and Explicit Data Conversion";
constexpr const char* kComparison = "Data Type Comparison Rules: Numeric and character values";
constexpr const char* kSetOperators = "The UNION [ALL], INTERSECT, MINUS Operators";
constexpr const char* kDecode = "DECODE";
constexpr const char* kCast = "CAST; TO_NUMBER";
constexpr const char* kAlterSession = "ALTER SESSION: NLS_NUMERIC_CHARACTERS, NLS_DATE_FORMAT";

TEST_F(OracleTypes, AnswersAsOracleDocumentsThem) {
    const struct {
        const char* section;
        const char* query;
        Rows expected;
    } cases[] = {
        // A text operand of arithmetic becomes a number, with the session's decimal comma.
        {kConversion, "SELECT '5' + 1 FROM DUAL", {{"6"}}},
        {kConversion, "SELECT 2 * '3' FROM DUAL", {{"6"}}},
        {kConversion, "SELECT '1,5' * 2 FROM DUAL", {{"3"}}},
        {kConversion, "SELECT 10 - '2,25' FROM DUAL", {{"7.75"}}},
        {kConversion, "SELECT - '4' FROM DUAL", {{"-4"}}},
        // A number concatenated is a text; nothing converts the text.
        {kConversion, "SELECT 'x' || 1 FROM DUAL", {{"x1"}}},
        // A text compared with a number is compared as a number.
        {kComparison, "SELECT CASE WHEN '8' > 9 THEN 's' ELSE 'n' END FROM DUAL", {{"n"}}},
        {kComparison, "SELECT CASE WHEN '10' = 10 THEN 's' ELSE 'n' END FROM DUAL", {{"s"}}},
        {kComparison, "SELECT CASE WHEN '010' = 10 THEN 's' ELSE 'n' END FROM DUAL", {{"s"}}},
        {kComparison, "SELECT CASE WHEN 9 < '10' THEN 's' ELSE 'n' END FROM DUAL", {{"s"}}},
        {kComparison, "SELECT CASE WHEN '8' > 9 + 1 THEN 's' ELSE 'n' END FROM DUAL", {{"n"}}},
        // Two texts compare as texts.
        {kComparison, "SELECT CASE WHEN '10' > '9' THEN 's' ELSE 'n' END FROM DUAL", {{"n"}}},
        {kComparison, "SELECT CASE WHEN 'a' = 'a' THEN 's' ELSE 'n' END FROM DUAL", {{"s"}}},
        // Arms of one type, or NULL, which takes any type.
        {kSetOperators, "SELECT NULL FROM DUAL UNION ALL SELECT 1 FROM DUAL", {{"NULL"}, {"1"}}},
        {kSetOperators,
         "SELECT 'a' FROM DUAL UNION ALL SELECT 'b' || 'c' FROM DUAL",
         {{"a"}, {"bc"}}},
        {kSetOperators, "SELECT COUNT(*) FROM DUAL UNION ALL SELECT 5 FROM DUAL", {{"1"}, {"5"}}},
        {kSetOperators,
         "SELECT 1, 'a' FROM DUAL UNION ALL SELECT 2, NULL FROM DUAL",
         {{"1", "a"}, {"2", "NULL"}}},
        // DECODE compares NULL with NULL as equal and gives NULL without a default.
        {kDecode, "SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", {{"nulo"}}},
        {kDecode, "SELECT DECODE(2, 1, 'um') FROM DUAL", {{"NULL"}}},
        // The first result gives the type: after a NULL or a text a number is a VARCHAR2 written
        // with the session's decimal comma (it compares as a text: '10' < '9'); after a number a
        // text is a number.
        {kDecode, "SELECT DECODE(1, 0, NULL, 9.50) FROM DUAL", {{"9,5"}}},
        {kDecode, "SELECT DECODE(1, 0, NULL, 0.25) FROM DUAL", {{",25"}}},
        {kDecode, "SELECT DECODE(2, 1, 'um', 2, 20, 7) FROM DUAL", {{"20"}}},
        {kDecode,
         "SELECT CASE WHEN DECODE(1, 0, NULL, 10) < '9' THEN 's' ELSE 'n' END FROM DUAL",
         {{"s"}}},
        {kDecode, "SELECT DECODE(1, 1, 5, '6') + 1 FROM DUAL", {{"6"}}},
        {kDecode, "SELECT DECODE(2, 1, 5, '6') + 1 FROM DUAL", {{"7"}}},
        // A NULL written with its type, as the module writes a first result of DECODE.
        {kCast, "SELECT DECODE(1, 0, CAST(NULL AS DATE), SYSDATE) FROM DUAL", {{"45000.75"}}},
        {kCast, "SELECT DECODE(0, 0, TO_NUMBER(NULL), 2.5) FROM DUAL", {{"NULL"}}},
        {kCast, "SELECT NVL(TO_NUMBER(NULL), 1) FROM DUAL", {{"1"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.query), c.expected) << c.section << ": " << c.query;
}

TEST_F(OracleTypes, RefusesAsOracleDocumentsIt) {
    const struct {
        const char* section;
        const char* query;
        const char* code;
    } cases[] = {
        // A text that is not a number where a number is needed.
        {kConversion, "SELECT 'abc' + 1 FROM DUAL", "ORA-01722"},
        {kConversion, "SELECT 3 * 'x' FROM DUAL", "ORA-01722"},
        {kComparison, "SELECT CASE WHEN 'a' = 0 THEN 1 END FROM DUAL", "ORA-01722"},
        {kComparison, "SELECT 1 FROM DUAL WHERE 5 <> 'cinco'", "ORA-01722"},
        {kDecode, "SELECT DECODE(2, 1, 5, 'seis') FROM DUAL", "ORA-01722"},
        // Set operations convert nothing between numbers, texts and dates.
        {kSetOperators, "SELECT 1 FROM DUAL UNION ALL SELECT 'a' FROM DUAL", "ORA-01790"},
        {kSetOperators, "SELECT 'a' FROM DUAL UNION SELECT 2 FROM DUAL", "ORA-01790"},
        {kSetOperators, "SELECT 1, 'a' FROM DUAL UNION ALL SELECT 2, 3 FROM DUAL", "ORA-01790"},
        {kSetOperators, "SELECT TO_CHAR(1) FROM DUAL UNION ALL SELECT 2 FROM DUAL", "ORA-01790"},
        {kSetOperators, "SELECT 1 FROM DUAL MINUS SELECT 'a' FROM DUAL", "ORA-01790"},
        {kSetOperators, "SELECT 1 FROM DUAL INTERSECT SELECT 'a' || 'b' FROM DUAL", "ORA-01790"},
        {kSetOperators,
         "SELECT TO_DATE('01/01/2024', 'DD/MM/YYYY') FROM DUAL UNION ALL SELECT 1 FROM DUAL",
         "ORA-01790"},
        {kSetOperators, "SELECT X FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 'a' FROM DUAL)",
         "ORA-01790"},
    };
    for (const auto& c : cases) {
        const std::string message = failure(c.query);
        EXPECT_EQ(message.rfind(c.code, 0), 0u) << c.section << ": " << c.query << " → " << message;
    }
}

// The session's NLS settings start as a Brazilian installation's and change with ALTER SESSION
// SET, for the implicit conversions and TO_CHAR, TO_NUMBER and TO_DATE without a format.
TEST_F(OracleTypes, TheSessionsNlsSettingsDecideTheConversions) {
    const Rows brazilian{{"2,5", "x,5", "1.5", "45000"}};
    const std::string query = "SELECT TO_CHAR(2.5), 'x' || 0.5, TO_NUMBER('1,5'), "
                              "TO_DATE('15/03/2023') FROM DUAL";
    EXPECT_EQ(rows(query), brazilian) << kAlterSession;
    execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,' NLS_DATE_FORMAT = 'YYYY-MM-DD'");
    EXPECT_EQ(rows("SELECT TO_CHAR(2.5), 'x' || 0.5, TO_NUMBER('1.5'), '2.5' * 2, "
                   "TO_DATE('2023-03-15') FROM DUAL"),
              (Rows{{"2.5", "x.5", "1.5", "5", "45000"}}))
        << kAlterSession;
    EXPECT_EQ(failure("SELECT TO_NUMBER('1,5') FROM DUAL").rfind("ORA-01722", 0), 0u);
    execute("ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',.' NLS_DATE_FORMAT = "
            "'DD/MM/YYYY HH24:MI:SS' NLS_SORT = BINARY");
    EXPECT_EQ(rows(query), brazilian);
    const struct {
        const char* statement;
        const char* start;
    } refused[] = {
        {"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = ',,'", "ORA-12705"},
        {"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '1.'", "ORA-12705"},
        {"ALTER SESSION SET NLS_DATE_FORMAT = 'XYZ'", "ORA-01821"},
        {"ALTER SESSION SET NLS_SORT = XGERMAN", "ORA-00900"},
        {"ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'", "ORA-00900"},
        {"ALTER SESSION SET NLS_DATE_FORMAT", "ORA-02248"},
    };
    for (const auto& r : refused) {
        const std::string message = failure(r.statement);
        EXPECT_EQ(message.rfind(r.start, 0), 0u) << r.statement << " → " << message;
    }
    EXPECT_EQ(rows(query), brazilian) << "a refused setting changes nothing";
}

} // namespace
