#include "DialectFixture.h"

namespace {

using Functions = DialectTest;

TEST_F(Functions, BehaveAsOracleBuiltIns) {
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        // TO_CHAR of numbers: a sign position, zero padding, '#' when the value does not fit.
        {"TO_CHAR(7, '00')", " 07"},
        {"TO_CHAR(-7, '00')", "-07"},
        {"TO_CHAR(100, '00')", "###"},
        {"TO_CHAR(-100, '00')", "###"},
        {"TO_CHAR(5, '000')", " 005"},
        {"TO_CHAR(7.0, '00')", " 07"},
        {"TO_CHAR(0, '999')", "   0"},
        {"TO_CHAR(-7, '999')", "  -7"},
        {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50"},
        {"TO_CHAR(5, '9,999')", "     5"},
        {"TO_CHAR(0.5, '99.99')", "   .50"},
        {"TO_CHAR(-0.5, '90.99')", " -0.50"},
        {"TO_CHAR(2.675, '0.00')", " 2.68"},
        {"TO_CHAR(7, 'FM00')", "07"},
        {"TO_CHAR(12, 'S9999')", "  +12"},
        {"TO_CHAR(-12, '999MI')", " 12-"},
        {"TO_CHAR(12345)", "12345"},
        // Without a format, with the session's decimal comma (NLS_NUMERIC_CHARACTERS ',.').
        {"TO_CHAR(2.50)", "2,5"},
        {"TO_CHAR(0.25)", ",25"},
        {"TO_CHAR(0.1 + 0.2)", ",3"},
        {"TO_CHAR('texto')", "texto"},
        {"TO_CHAR(NULL, '00')", "NULL"},
        // TO_CHAR of day-based dates.
        {"TO_CHAR(45000.75, 'DD/MM/YYYY HH24:MI:SS')", "15/03/2023 18:00:00"},
        {"TO_CHAR(SYSDATE, 'dd/mm/yy')", "15/03/23"},
        // ROUND on the decimal value.
        {"ROUND(2.675, 2)", "2.68"},
        {"ROUND(1.005, 2)", "1.01"},
        {"ROUND(3 * 0.335, 2)", "1.01"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(2.4)", "2"},
        {"ROUND(1234, -2)", "1200"},
        {"ROUND(1250.5, -2)", "1300"},
        {"ROUND(7, 2)", "7"},
        {"ROUND(0.0004, 3)", "0"},
        {"ROUND(NULL, 2)", "NULL"},
        {"ROUND(10 / 3, 3)", "3.333"},
        {"ROUND(-2.675, 2)", "-2.68"},
        {"ROUND(0.125, 2)", "0.13"},
        {"ROUND(123.456, 1)", "123.5"},
        {"ROUND(0.00000025, 7)", "3e-07"},
        {"ROUND(1e20, 2)", "1e+20"},
        {"ROUND('2.675', 2)", "2.68"},
        {"ROUND(-0.0001, 2)", "0"},
        // Letters with accents change case too.
        {"UPPER('ação é')", "AÇÃO É"},
        {"LOWER('ÁÉÇ Ü')", "áéç ü"},
        {"UPPER(NULL)", "NULL"},
        {"TRIM('  a b  ')", "a b"},
        {"TRIM('   ')", "NULL"},
        {"NVL(NULL, 'x')", "x"},
        {"TO_NUMBER('3,5')", "3.5"},
        {"TO_NUMBER(' 12 ')", "12"},
        {"TO_DATE('15/03/2023')", "45000"},
        {"TO_DATE('15/03/2023 18:00:00')", "45000.75"},
        {"TO_DATE('2023-03-15', 'YYYY-MM-DD')", "45000"},
        {"CASE WHEN 'abc' LIKE 'A%' THEN 'sim' ELSE 'não' END", "não"},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("SELECT ") + c.expression + " FROM DUAL";
        EXPECT_EQ(rows(sql), Rows({{c.expected}})) << sql;
    }
}

TEST_F(Functions, RejectWhatOracleRejects) {
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"TO_NUMBER('x')", "ORA-01722"},
        {"TO_DATE('31/02/2023')", "ORA-01847"},
        {"TO_DATE('15/03/2023', 'DD/MON/YYYY')", "ORA-01821"},
        {"TO_CHAR(5, '9X9')", "ORA-01481"},
        {"ROUND('abc', 2)", "ORA-01722"},
    };
    for (const auto& c : cases) {
        const std::string message = failure(std::string("SELECT ") + c.expression + " FROM DUAL");
        EXPECT_NE(message.find(c.message), std::string::npos) << c.expression << ": " << message;
    }
}

} // namespace
