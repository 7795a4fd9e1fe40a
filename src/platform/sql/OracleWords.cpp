#include "OracleWords.h"

#include <algorithm>
#include <array>
#include <limits>

namespace platform::sql {

namespace {

constexpr int kAny = std::numeric_limits<int>::max();

// COLUMN_VALUE and NESTED_TABLE_ID, reserved only for nested tables, are left out.
constexpr auto kReserved = std::to_array<std::string_view>(
    {"ACCESS",    "ADD",     "ALL",        "ALTER",      "AND",        "ANY",       "AS",
     "ASC",       "AUDIT",   "BETWEEN",    "BY",         "CHAR",       "CHECK",     "CLUSTER",
     "COLUMN",    "COMMENT", "COMPRESS",   "CONNECT",    "CREATE",     "CURRENT",   "DATE",
     "DECIMAL",   "DEFAULT", "DELETE",     "DESC",       "DISTINCT",   "DROP",      "ELSE",
     "EXCLUSIVE", "EXISTS",  "FILE",       "FLOAT",      "FOR",        "FROM",      "GRANT",
     "GROUP",     "HAVING",  "IDENTIFIED", "IMMEDIATE",  "IN",         "INCREMENT", "INDEX",
     "INITIAL",   "INSERT",  "INTEGER",    "INTERSECT",  "INTO",       "IS",        "LEVEL",
     "LIKE",      "LOCK",    "LONG",       "MAXEXTENTS", "MINUS",      "MLSLABEL",  "MODE",
     "MODIFY",    "NOAUDIT", "NOCOMPRESS", "NOT",        "NOWAIT",     "NULL",      "NUMBER",
     "OF",        "OFFLINE", "ON",         "ONLINE",     "OPTION",     "OR",        "ORDER",
     "PCTFREE",   "PRIOR",   "PUBLIC",     "RAW",        "RENAME",     "RESOURCE",  "REVOKE",
     "ROW",       "ROWID",   "ROWNUM",     "ROWS",       "SELECT",     "SESSION",   "SET",
     "SHARE",     "SIZE",    "SMALLINT",   "START",      "SUCCESSFUL", "SYNONYM",   "SYSDATE",
     "TABLE",     "THEN",    "TO",         "TRIGGER",    "UID",        "UNION",     "UNIQUE",
     "UPDATE",    "USER",    "VALIDATE",   "VALUES",     "VARCHAR",    "VARCHAR2",  "VIEW",
     "WHENEVER",  "WHERE",   "WITH"});

constexpr auto kValueWords =
    std::to_array<std::string_view>({"NULL", "SYSDATE", "USER", "UID", "ROWNUM", "ROWID", "LEVEL"});

// How each is answered: a SQLite built-in of the same name and meaning unless noted.
constexpr BuiltinFunction kBuiltins[] = {
    {"ABS", 1, 1, 1, 1},
    {"ACOS", 1, 1, 1, 1},
    {"ASIN", 1, 1, 1, 1},
    {"ATAN", 1, 1, 1, 1},
    {"ATAN2", 2, 2, 2, 2},
    {"AVG", 1, 1, 1, 1},
    {"CAST", 1, 1, 1, 1},
    {"CEIL", 1, 1, 1, 1},
    {"COALESCE", 2, kAny, 2, kAny},
    {"COS", 1, 1, 1, 1},
    {"COUNT", 1, 1, 1, 1},
    {"DECODE", 0, kAny, 0, kAny}, // CASE (DecodeRewrite, which counts the arguments)
    {"DENSE_RANK", 0, kAny, 0, 0},
    {"EXP", 1, 1, 1, 1},
    {"FIRST_VALUE", 1, 1, 1, 1},
    {"FLOOR", 1, 1, 1, 1},
    {"INITCAP", 1, 1, 1, 1},        // registered: every letter, accents too
    {"GREATEST", 1, kAny, 2, kAny}, // MAX(a, b, ...)
    {"INSTR", 2, 4, 2, 4},          // registered: characters, from the end too
    {"LAG", 1, 3, 1, 3},
    {"LAST_VALUE", 1, 1, 1, 1},
    {"LEAD", 1, 3, 1, 3},
    {"LEAST", 1, kAny, 2, kAny}, // MIN(a, b, ...)
    {"LENGTH", 1, 1, 1, 1},
    {"LN", 1, 1, 1, 1},
    {"LOG", 2, 2, 2, 2},
    {"LOWER", 1, 1, 1, 1}, // registered: every letter, accents too
    {"LPAD", 2, 3, 2, 3},  // registered
    {"LTRIM", 1, 2, 1, 2},
    {"MAX", 1, 1, 1, 1},
    {"MIN", 1, 1, 1, 1},
    {"MOD", 2, 2, 2, 2},
    {"NTILE", 1, 1, 1, 1},
    {"NULLIF", 2, 2, 2, 2},
    {"NVL", 2, 2, 2, 2}, // COALESCE
    {"POWER", 2, 2, 2, 2},
    {"RANK", 0, kAny, 0, 0},
    {"REPLACE", 2, 3, 2, 3}, // registered: no empty text
    {"ROUND", 1, 2, 1, 2},   // registered: on the decimal value
    {"ROW_NUMBER", 0, 0, 0, 0},
    {"RPAD", 2, 3, 2, 3}, // registered
    {"RTRIM", 1, 2, 1, 2},
    {"SIGN", 1, 1, 1, 1},
    {"SIN", 1, 1, 1, 1},
    {"SQRT", 1, 1, 1, 1},
    {"SUBSTR", 2, 3, 2, 3},
    {"SUM", 1, 1, 1, 1},                 // registered: adds as decimals
    {"SYS_CONNECT_BY_PATH", 2, 2, 2, 2}, // the walk of CONNECT BY
    {"TAN", 1, 1, 1, 1},
    {"TO_CHAR", 1, 3, 1, 2},   // registered: number and date formats
    {"TO_DATE", 1, 3, 1, 2},   // registered
    {"TO_NUMBER", 1, 3, 1, 1}, // registered
    {"TRIM", 1, 1, 1, 1},      // registered: blanks only
    {"TRUNC", 1, 2, 1, 2},     // registered: numbers and dates
    {"UPPER", 1, 1, 1, 1},     // registered: every letter, accents too
};

constexpr auto kUnsupported = std::to_array<std::string_view>({"ADD_MONTHS",
                                                               "ASCII",
                                                               "ASCIISTR",
                                                               "BITAND",
                                                               "CHR",
                                                               "COLLECT",
                                                               "CONCAT",
                                                               "CONVERT",
                                                               "CORR",
                                                               "COSH",
                                                               "COVAR_POP",
                                                               "COVAR_SAMP",
                                                               "CUME_DIST",
                                                               "DUMP",
                                                               "EMPTY_BLOB",
                                                               "EMPTY_CLOB",
                                                               "EXTRACT",
                                                               "FROM_TZ",
                                                               "HEXTORAW",
                                                               "LAST_DAY",
                                                               "LISTAGG",
                                                               "LNNVL",
                                                               "MEDIAN",
                                                               "MONTHS_BETWEEN",
                                                               "NANVL",
                                                               "NEXT_DAY",
                                                               "NLSSORT",
                                                               "NLS_INITCAP",
                                                               "NLS_LOWER",
                                                               "NLS_UPPER",
                                                               "NUMTODSINTERVAL",
                                                               "NUMTOYMINTERVAL",
                                                               "NVL2",
                                                               "ORA_HASH",
                                                               "PERCENTILE_CONT",
                                                               "PERCENTILE_DISC",
                                                               "PERCENT_RANK",
                                                               "RATIO_TO_REPORT",
                                                               "RAWTOHEX",
                                                               "REGEXP_COUNT",
                                                               "REGEXP_INSTR",
                                                               "REGEXP_LIKE",
                                                               "REGEXP_REPLACE",
                                                               "REGEXP_SUBSTR",
                                                               "REMAINDER",
                                                               "SINH",
                                                               "SOUNDEX",
                                                               "STDDEV",
                                                               "SYS_CONTEXT",
                                                               "SYS_GUID",
                                                               "TANH",
                                                               "TO_TIMESTAMP",
                                                               "TRANSLATE",
                                                               "VARIANCE"});

constexpr auto kTypes = std::to_array<std::string_view>(
    {"BINARY_DOUBLE", "BINARY_FLOAT", "BLOB",    "CHAR",    "CHARACTER", "CLOB",
     "DATE",          "DEC",          "DECIMAL", "DOUBLE",  "FLOAT",     "INT",
     "INTEGER",       "INTERVAL",     "LONG",    "NCHAR",   "NCLOB",     "NUMBER",
     "NUMERIC",       "NVARCHAR2",    "RAW",     "REAL",    "ROWID",     "SMALLINT",
     "TIMESTAMP",     "UROWID",       "VARCHAR", "VARCHAR2"});

template <size_t N>
bool contains(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

} // namespace

bool isOracleReserved(std::string_view upperWord) {
    // Asked for every name of every statement the server has not seen yet.
    static const auto sorted = [] {
        auto words = kReserved;
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(sorted.begin(), sorted.end(), upperWord);
}

bool isOracleValueWord(std::string_view upperWord) {
    return contains(kValueWords, upperWord);
}

const BuiltinFunction* findBuiltin(std::string_view upperName) {
    for (const BuiltinFunction& function : kBuiltins)
        if (function.name == upperName)
            return &function;
    return nullptr;
}

bool isUnsupportedBuiltin(std::string_view upperName) {
    return contains(kUnsupported, upperName);
}

bool isOracleType(std::string_view upperWord) {
    return contains(kTypes, upperWord);
}

} // namespace platform::sql
