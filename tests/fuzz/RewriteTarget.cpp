// The speed rewrites against the statements they leave alone: each input picks a grouped
// statement over subqueries and unions of mixed-type columns (NULLs, '', whole REALs, whole
// numbers past 2^53, texts that read as numbers, dates) with a bound parameter, and it must
// answer exactly as its form that no rewrite takes (a WHERE on the outer query, (:P) for :P):
// the same rows, values of the same storage class, columns of the same declared type.
#include "FuzzTarget.h"
#include "SqliteAnswer.h"
#include "server/TestServer.h"
#include "server/dialect/OracleDialect.h"

#include <QString>
#include <memory>
#include <sqlite3.h>

namespace {

// The input read as a row of choices; past its end every choice is the first.
class Choices {
public:
    explicit Choices(const std::string& input) : input_(input) {}

    size_t pick(size_t count) {
        return at_ < input_.size() ? static_cast<unsigned char>(input_[at_++]) % count : 0;
    }
    template <size_t N> const char* pickOf(const char* const (&options)[N]) {
        return options[pick(N)];
    }
    bool flip() { return pick(2) == 1; }

private:
    const std::string& input_;
    size_t at_ = 0;
};

constexpr const char* kTables =
    "CREATE TABLE main.A(K TEXT, R REAL, I INTEGER, D DATE, N NUMBER, V VARCHAR2(10));"
    "CREATE TABLE main.B(K TEXT, R REAL, I INTEGER, D DATE, N NUMBER, V VARCHAR2(10));"
    "CREATE TABLE main.CODIGO(C TEXT, NOME TEXT);"
    "INSERT INTO main.A VALUES ('5', 5, 9007199254740992, 45000, 1, 'x'),"
    "('5', 5, 9007199254740993, 45000.5, 1, 'X'), ('5.0', 4503599627370496, 3, NULL, '1', ''),"
    "(NULL, NULL, NULL, 45001, NULL, NULL), ('', 0.5, 0, 45000, 2.5, 'y'),"
    "('1', 1, 1, 45002, 0, '1');"
    "INSERT INTO main.B VALUES ('5', 9007199254740992, 9007199254740993, 45000, 1, 'x'),"
    "('6', 1, -1, 45001.25, 1.0, '5'), (NULL, 5, 5, NULL, NULL, NULL), ('1.0', 1.5, 1, 45002, 3, "
    "'1.0');"
    "INSERT INTO main.CODIGO VALUES ('5', 'inteiro'), ('5.0', 'real'), ('1', 'um'), ('1.0', 'um "
    "real'), ('', 'vazio'), ('9007199254740992', 'grande'), ('9.00719925474099e+15', 'grande "
    "real')";

const char* const kColumns[] = {"K", "R", "I", "D", "N", "V"};

// A value of the union's row, from the table read under the alias t.
std::string armColumn(Choices& choices, const std::string& t) {
    std::string column = t + "." + choices.pickOf(kColumns);
    switch (choices.pick(8)) {
    case 0:
        return "NVL(" + column + ", 0)";
    case 1:
        return "DECODE(:P, 0, NULL, " + column + ")";
    case 2:
        return choices.pickOf({"NULL", "5", "5.0", "'5'", "9007199254740993", ":P"});
    default:
        return column;
    }
}

// (SELECT … FROM A t [UNION ALL SELECT … FROM B t]…) U, up to three arms, with columns C1, C2, C3.
std::string source(Choices& choices) {
    const int arms = 1 + static_cast<int>(choices.pick(3));
    std::string sql = "(";
    for (int arm = 0; arm < arms; ++arm) {
        const std::string table = choices.flip() ? "A" : "B";
        sql += arm == 0 ? "SELECT " : " UNION ALL SELECT ";
        for (int column = 1; column <= 3; ++column)
            sql +=
                armColumn(choices, "t") + " C" + std::to_string(column) + (column < 3 ? ", " : "");
        sql += " FROM " + table + " t";
    }
    return sql + ") U";
}

// A column of the middle query over U.
std::string middleColumn(Choices& choices, const std::string& column) {
    std::string u = "U." + column;
    switch (choices.pick(6)) {
    case 0:
        return "DECODE(:P, 0, NULL, " + u + ")";
    case 1:
        return "NVL(" + u + ", '')";
    case 2:
        return "CASE WHEN (" + u + " = '5') THEN 1 ELSE " + u + " END";
    default:
        return u;
    }
}

// What the grouping shows besides its keys.
std::string groupingItems(Choices& choices) {
    const char* const items[] = {"COUNT(*) N",
                                 "SUM(DECODE(Z.X, '1', 10, 0)) S",
                                 "SUM(Z.X) S",
                                 "MAX(Z.X) M",
                                 "CASE WHEN Z.K1 = 5 THEN 's' ELSE 'n' END C",
                                 "DECODE(Z.K1, '5', 'cinco', 9007199254740992, 'grande') C",
                                 "TO_CHAR(Z.K1) C",
                                 "Z.K1 || '|' L",
                                 "CASE :P WHEN 1 THEN 'um' WHEN Z.K1 THEN 'k' ELSE 'n' END C"};
    std::string sql = choices.pickOf(items);
    if (choices.flip())
        sql += std::string(", ") + choices.pickOf(items) + "2";
    return sql;
}

// The statement with {W} where the form that no rewrite takes has its WHERE.
std::string statement(Choices& choices) {
    const bool twoKeys = choices.flip();
    std::string middle = "(SELECT " + middleColumn(choices, "C1") + " K1, " +
                         middleColumn(choices, "C2") + " K2, " + middleColumn(choices, "C3") +
                         " X FROM " + source(choices) + ") Z";
    std::string grouping = "(SELECT Z.K1, " + std::string(twoKeys ? "Z.K2, " : "") +
                           groupingItems(choices) + " FROM " + middle + " GROUP BY Z.K1" +
                           (twoKeys ? ", Z.K2" : "") + ") W";
    const bool joined = choices.flip();
    std::string sql = "SELECT W.*" + std::string(joined ? ", C.NOME" : "") + " FROM " + grouping +
                      (joined ? " LEFT JOIN CODIGO C ON C.C = W.K1" : "") + " {W} ORDER BY W.K1" +
                      (choices.flip() ? " NULLS FIRST" : "");
    if (twoKeys)
        sql += std::string(", W.K2") + (choices.flip() ? " DESC" : "");
    if (joined)
        sql += ", C.NOME";
    return sql;
}

BoundValue parameter(Choices& choices) {
    switch (choices.pick(6)) {
    case 0:
        return 1.0;
    case 1:
        return std::int64_t{1};
    case 2:
        return std::string("1");
    case 3:
        return std::monostate{};
    case 4:
        return 0.0;
    default:
        return 5.0;
    }
}

std::string replaced(std::string sql, const std::string& with) {
    sql.replace(sql.find("{W}"), 3, with);
    return sql;
}

std::vector<std::string> seeds() {
    std::vector<std::string> seeds;
    seeds.reserve(17);
    for (int i = 0; i < 16; ++i)
        seeds.emplace_back(32, static_cast<char>(i * 17));
    seeds.emplace_back("\x01\x07\x03\x02\x05\x01\x02\x04\x01\x02\x03\x04\x05\x06\x07\x08");
    return seeds;
}

} // namespace

FuzzTarget rewriteTarget() {
    auto db = std::shared_ptr<sqlite3>(server::TestServer::open(QString(), QStringLiteral("DEMO")),
                                       server::TestServer::close);
    char* error = nullptr;
    if (sqlite3_exec(db.get(), kTables, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error("rewrite target tables: " + message);
    }
    auto dialect = std::make_shared<server::OracleDialect>();
    return {"reescrita", seeds(), {}, [db, dialect](const std::string& input) {
                Choices choices(input);
                const std::string sql = statement(choices);
                const Bindings bindings{{":P", parameter(choices)}};
                const std::string written = replaced(sql, "");
                const std::string plain = parenthesizedParameters(replaced(sql, "WHERE 1 = 1"));
                const SqliteAnswer rewritten = sqliteAnswer(db.get(), *dialect, written, bindings);
                const SqliteAnswer expected = sqliteAnswer(db.get(), *dialect, plain, bindings);
                if (!(rewritten == expected))
                    throw FuzzFailure("a rewrite changed the answer of\n" + written + "\n" +
                                      rewritten.describe() + "\ninstead of\n" +
                                      expected.describe());
            }};
}
