#include "OracleCaseTable.h"

// Dates and numbers as Oracle's SQL Language Reference describes them; each group names the
// section. Dates print through TO_CHAR, as a value computed by an expression has no type here.
namespace {

using OracleDates = OracleCases;

std::string day(const std::string& expression) {
    return "SELECT TO_CHAR(" + expression + ", 'DD/MM/YYYY HH24:MI:SS') FROM DUAL";
}

TEST_F(OracleDates, RoundAndTruncateToEveryUnitOfAFormat) {
    // "ROUND and TRUNC Date Functions": the year rounds up on 1 July, the quarter on the 16th
    // day of its second month, the month on the 16th, the century in its 51st year; WW starts
    // the week on the year's first weekday, IW on Monday, W on the month's first weekday, DAY on
    // the territory's first day (Sunday in Brazil); IYYY is the ISO year.
    const struct {
        const char* expression;
        const char* answer;
    } cases[] = {
        {"ROUND(DATE '2024-07-01', 'YEAR')", "01/01/2025 00:00:00"},
        {"ROUND(DATE '2024-06-30', 'YYYY')", "01/01/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'YEAR')", "01/01/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'MM')", "01/05/2024 00:00:00"},
        {"ROUND(DATE '2024-05-16', 'MONTH')", "01/06/2024 00:00:00"},
        {"ROUND(DATE '2024-05-15', 'MON')", "01/05/2024 00:00:00"},
        {"TRUNC(DATE '2024-08-20', 'Q')", "01/07/2024 00:00:00"},
        {"ROUND(DATE '2024-08-16', 'Q')", "01/10/2024 00:00:00"},
        {"ROUND(DATE '2024-08-15', 'Q')", "01/07/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'CC')", "01/01/2001 00:00:00"},
        {"ROUND(DATE '2051-01-01', 'CC')", "01/01/2101 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'IW')", "13/05/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'WW')", "13/05/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'W')", "15/05/2024 00:00:00"},
        {"TRUNC(DATE '2024-05-17', 'DAY')", "12/05/2024 00:00:00"},
        {"TRUNC(DATE '2021-01-02', 'IYYY')", "30/12/2019 00:00:00"},
        {"TRUNC(TO_DATE('17/05/2024 14:35:50'), 'HH24')", "17/05/2024 14:00:00"},
        {"ROUND(TO_DATE('17/05/2024 14:35:50'), 'MI')", "17/05/2024 14:36:00"},
        {"ROUND(TO_DATE('17/05/2024 12:00:00'), 'DD')", "18/05/2024 00:00:00"},
        {"TRUNC(TO_DATE('17/05/2024 23:59:59'))", "17/05/2024 00:00:00"},
        {"ROUND(TO_DATE('17/05/2024 11:59:59'))", "17/05/2024 00:00:00"},
    };
    for (const auto& c : cases)
        expectAnswers({{day(c.expression).c_str(), c.answer}});
    EXPECT_EQ(rows("SELECT TO_CHAR(ROUND(DATE '2024-07-01', :F), 'DD/MM/YYYY'), ROUND(2.675, :P) "
                   "FROM DUAL",
                   {{"F", "YEAR"}, {"P", 2}}),
              (Rows{{"01/01/2025", "2.68"}}));
    expectAnswers({
        {"SELECT ROUND(DATE '2024-05-17', 'XX') FROM DUAL", "ORA-01821"},
        {"SELECT TRUNC(DATE '2024-05-17', NULL) FROM DUAL", "NULL"},
    });
}

TEST_F(OracleDates, DateLiteralsAreAnsiDates) {
    // "Literals: Datetime Literals": DATE 'YYYY-MM-DD', without a time; an impossible date is
    // refused.
    expectAnswers({
        {day("DATE '2024-01-31'").c_str(), "31/01/2024 00:00:00"},
        {"SELECT DATE '2024-01-31' - DATE '2023-12-31' FROM DUAL", "31"},
        {"SELECT 1 FROM DUAL WHERE DATE '2024-01-31' > TO_DATE('30/01/2024')", "1"},
        {"SELECT DATE '2024-02-30' FROM DUAL", "ORA-01847"},
        {"SELECT DATE '31/01/2024' FROM DUAL", "ORA-01861"},
        {"SELECT TIMESTAMP '2024-01-31 10:00:00' FROM DUAL",
         "ORA-00900: construção não suportada: literal TIMESTAMP"},
        {"SELECT INTERVAL '1' DAY FROM DUAL",
         "ORA-00900: construção não suportada: literal INTERVAL"},
    });
}

TEST_F(OracleDates, TruncateNumbersToPlaces) {
    // "Numeric Functions: TRUNC (number)": towards zero, to places right of the decimal point
    // (left of it when negative), on the decimal value.
    expectAnswers({
        {"SELECT TRUNC(15.79, 1) FROM DUAL", "15.7"},
        {"SELECT TRUNC(15.79, -1) FROM DUAL", "10"},
        {"SELECT TRUNC(15.79) FROM DUAL", "15"},
        {"SELECT TRUNC(-15.79) FROM DUAL", "-15"},
        {"SELECT TRUNC(0.29, 2) FROM DUAL", "0.29"},
        {"SELECT TRUNC(1234, -2) FROM DUAL", "1200"},
        {"SELECT TRUNC('15.79', 1) FROM DUAL", "15.7"},
        {"SELECT TRUNC(NULL, 1) FROM DUAL", "NULL"},
        {"SELECT TRUNC('abc') FROM DUAL", "ORA-01722"},
    });
}

} // namespace
