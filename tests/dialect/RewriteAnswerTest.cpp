// Each speed rewrite against the same statement written so that no rewrite fires: a WHERE on
// the outer query (no grouping by one key, no merged union) and (:P) for :P (no comparand).
// Every value is compared with its storage class and every column with its declared type.
#include "DialectFixture.h"
#include "SqliteAnswer.h"

#include <regex>

namespace {

class RewriteAnswer : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE T(K TEXT, R REAL, I INTEGER, D DATE, V INTEGER, NOME TEXT);"
               "INSERT INTO T VALUES ('5', 5, 9007199254740992, 45000, 1, 'a'),"
               "('5', 5, 9007199254740993, 45000, 1, 'A'), ('6', 4503599627370496, 3, 45001.5, "
               "NULL, 'b');"
               "CREATE TABLE F(G REAL, V INTEGER);"
               "INSERT INTO F VALUES (9007199254740992, 1), (11, 1);"
               "CREATE TABLE CODIGO(C TEXT, NOME TEXT);"
               "INSERT INTO CODIGO VALUES ('5', 'inteiro'), ('5.0', 'real'), ('1', 'um'), "
               "('1.0', 'um real')");
    }

    // The statement as written, with {W} left out, against it with {W} as WHERE 1 = 1 and its
    // parameters parenthesized.
    void expectSameAnswer(const std::string& statement, const Bindings& bindings = {}) {
        const std::string written = std::regex_replace(statement, std::regex(R"(\{W\})"), "");
        const std::string plain = parenthesizedParameters(
            std::regex_replace(statement, std::regex(R"(\{W\})"), "WHERE 1 = 1"));
        const SqliteAnswer rewritten = sqliteAnswer(db, dialect, written, bindings);
        const SqliteAnswer expected = sqliteAnswer(db, dialect, plain, bindings);
        EXPECT_EQ(rewritten, expected) << written << "\n"
                                       << translate(written).back() << "\ngave:\n"
                                       << rewritten.describe() << "\ninstead of:\n"
                                       << expected.describe();
        EXPECT_TRUE(expected.error.empty()) << plain << ": " << expected.error;
    }
};

// A key column read back from the grouping's one key keeps its value's storage class, its
// affinity and its declared type.
TEST_F(RewriteAnswer, AKeyReadBackIsTheColumnItself) {
    const char* const statements[] = {
        // TEXT '5' compared with a number: the column's TEXT affinity decides.
        "SELECT W.* FROM (SELECT Z.K, CASE WHEN Z.K = 5 THEN 's' ELSE 'n' END C, COUNT(*) N "
        "FROM (SELECT K FROM T) Z GROUP BY Z.K) W {W} ORDER BY W.K",
        // A whole REAL stays a REAL: a join on a text code finds '5.0'.
        "SELECT W.*, C.NOME FROM (SELECT Z.R, COUNT(*) N FROM (SELECT R FROM T) Z GROUP BY Z.R) "
        "W LEFT JOIN CODIGO C ON C.C = W.R {W} ORDER BY W.R",
        "SELECT W.* FROM (SELECT Z.R, TO_CHAR(Z.R) C, COUNT(*) N FROM (SELECT R FROM T) Z "
        "GROUP BY Z.R) W {W} ORDER BY W.R",
        // A DATE stays a DATE.
        "SELECT W.* FROM (SELECT Z.D, COUNT(*) N FROM (SELECT D FROM T) Z GROUP BY Z.D) W {W} "
        "ORDER BY W.D",
        // A worked-out key (no affinity, no type of its own) that is a whole REAL.
        "SELECT W.* FROM (SELECT Z.X, Z.K, COUNT(*) N FROM (SELECT NVL(R, 0) X, K FROM T) Z "
        "GROUP BY Z.X, Z.K) W {W} ORDER BY W.X, W.K",
    };
    for (const char* statement : statements)
        expectSameAnswer(statement);
}

// A union under the key's subquery keeps what the query over it compares and what its first
// arm's column makes of the others' values.
TEST_F(RewriteAnswer, AUnionUnderTheKeyKeepsItsColumns) {
    const char* const statements[] = {
        // DECODE in the grouping above the union compares the union's INTEGER column with '1'.
        "SELECT W.* FROM (SELECT Z.G, SUM(DECODE(Z.V, '1', 10, 0)) S FROM (SELECT U.G, U.V FROM "
        "(SELECT G, V FROM F UNION ALL SELECT R, V FROM T) U) Z GROUP BY Z.G) W {W} ORDER BY W.G",
        // A REAL first arm makes the other arms' whole numbers REALs: 2^53 + 1 is 2^53.
        "SELECT W.* FROM (SELECT Z.G, COUNT(*) N FROM (SELECT U.G FROM (SELECT G FROM F UNION ALL "
        "SELECT I FROM T) U) Z GROUP BY Z.G) W {W} ORDER BY W.G",
        // A comparison in parentheses inside the union's own query.
        "SELECT W.* FROM (SELECT Z.G, SUM(Z.P) P FROM (SELECT U.G, CASE WHEN (U.G = '11') THEN "
        "U.V END P FROM (SELECT G, V FROM F UNION ALL SELECT R, V FROM T) U) Z GROUP BY Z.G) W "
        "{W} ORDER BY W.G",
        // A NULL in a middle arm, a DATE in the last one (which gives the declared type).
        "SELECT W.* FROM (SELECT Z.G, Z.D, COUNT(*) N FROM (SELECT U.G, U.D FROM (SELECT G, V D "
        "FROM F UNION ALL SELECT R, NULL FROM T UNION ALL SELECT I, D FROM T) U) Z GROUP BY Z.G, "
        "Z.D) W {W} ORDER BY W.G, W.D",
        // The query above the grouping compares a column of the union.
        "SELECT W.*, C.NOME FROM (SELECT Z.G, COUNT(*) N FROM (SELECT U.G FROM (SELECT G FROM F "
        "UNION ALL SELECT K FROM T) U) Z GROUP BY Z.G) W LEFT JOIN CODIGO C ON C.C = W.G {W} "
        "ORDER BY W.G",
    };
    for (const char* statement : statements)
        expectSameAnswer(statement);
}

// A grouping key that is not an order key, under a collation of its own.
// A collation is SQLite's alone: refused as Oracle refuses it, whichever rewrite would fire.
TEST_F(RewriteAnswer, ACollatedExtraKeyIsRefusedWhateverTheRewrites) {
    for (const char* outer : {"", "WHERE 1 = 1"}) {
        const std::string statement =
            std::string("SELECT W.* FROM (SELECT Z.K, Z.NOME, COUNT(*) N FROM (SELECT K, NOME "
                        "FROM T) Z GROUP BY Z.K, Z.NOME COLLATE NOCASE) W ") +
            outer + " ORDER BY W.K";
        EXPECT_THROW(translate(statement), std::runtime_error) << statement;
    }
}

// A parameter compared with a number goes through ORA_COMPARAND; compared with a column it
// keeps the value the host bound.
TEST_F(RewriteAnswer, AParameterKeepsItsValueWhereAColumnComparesIt) {
    const char* const statements[] = {
        "SELECT C.C, CASE :P WHEN C.C THEN 's' ELSE 'n' END X FROM CODIGO C ORDER BY C.C",
        "SELECT C.C, CASE :P WHEN 1 THEN 'um' WHEN C.C THEN 's' ELSE 'n' END X FROM CODIGO C "
        "ORDER BY C.C",
        "SELECT C.C, DECODE(:P, 1, 'um', 'outro') X FROM CODIGO C WHERE :P = 1 ORDER BY C.C",
    };
    for (const BoundValue& value :
         {BoundValue(1.0), BoundValue(std::int64_t{1}), BoundValue(std::string("1"))})
        for (const char* statement : statements)
            expectSameAnswer(statement, {{":P", value}});
}

} // namespace
