// A grouping by ORA_GROUP_KEY against the same grouping key by key, straight on SQLite.
#include "DialectFixture.h"

#include <QString>
#include <sqlite3.h>

namespace {

class GroupKey : public DialectTest {
protected:
    // Every row of a query, each value as SQLite's quote() gives it (type included).
    Rows quoted(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        Rows result;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            result.emplace_back();
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                result.back().emplace_back(text ? text : "NULL");
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }
};

} // namespace

// Values that SQLite orders across storage classes, compares exactly between whole numbers
// and doubles (also past 2^53 and at the ends of 64 bits), and compares as bytes (a zero byte
// inside a text, a prefix, an empty text or blob), each pair of them in two keys.
TEST_F(GroupKey, GroupsAndOrdersAsTheKeysOneByOne) {
    const char* const values[] = {"NULL",
                                  "0",
                                  "-0.0",
                                  "0.0",
                                  "1",
                                  "1.0",
                                  "1.5",
                                  "-1",
                                  "-2.5",
                                  "9007199254740993",
                                  "9007199254740992.0",
                                  "9007199254740994.0",
                                  "9007199254740995",
                                  "9007199254740996.0",
                                  "9223372036854775807",
                                  "9223372036854775806",
                                  "-9223372036854775808",
                                  "9.3e18",
                                  "-9.3e18",
                                  "1e300",
                                  "-1e300",
                                  "''",
                                  "'a'",
                                  "CAST(X'610062' AS TEXT)",
                                  "CAST(X'6100' AS TEXT)",
                                  "'ab'",
                                  "'b'",
                                  "'é'",
                                  "X''",
                                  "X'00'",
                                  "X'0001'",
                                  "X'01'"};
    sqlite("CREATE TABLE T(ID INTEGER PRIMARY KEY, A, B)");
    for (const char* a : values)
        for (const char* b : values)
            sqlite(std::string("INSERT INTO T(A, B) VALUES (") + a + ", " + b + ")");
    const std::string select = "SELECT quote(A), quote(B), COUNT(*), MIN(ID), MAX(ID) FROM T ";
    // Each key read back, a whole number as an INTEGER (as SQLite stores a whole NUMBER).
    const char* const asStored = "quote(CASE WHEN typeof(%1) = 'real' AND %1 = CAST(%1 AS INTEGER) "
                                 "THEN CAST(%1 AS INTEGER) ELSE %1 END)";
    EXPECT_EQ(quoted("SELECT quote(ORA_GROUP_PART(K, 1)), quote(ORA_GROUP_PART(K, 2)) FROM "
                     "(SELECT ORA_GROUP_KEY('LF', A, B) K FROM T ORDER BY ID)"),
              quoted("SELECT " + QString(asStored).arg("A").toStdString() + ", " +
                     QString(asStored).arg("B").toStdString() + " FROM T ORDER BY ID"));
    const Rows expected = quoted(select + "GROUP BY A IS NULL, A, B");
    EXPECT_EQ(quoted(select + "GROUP BY ORA_GROUP_KEY('LF', A, B)"), expected);
    EXPECT_LT(expected.size(), std::size(values) * std::size(values)); // equal values met
    EXPECT_EQ(quoted("SELECT quote(A), quote(B), COUNT(*) FROM T GROUP BY ORA_GROUP_KEY('FL', "
                     "A, B)"),
              quoted("SELECT quote(A), quote(B), COUNT(*) FROM T GROUP BY A, B IS NULL, B"));
    for (const char* broken : {"SELECT ORA_GROUP_KEY('L', 1, 2) FROM DUAL",
                               "SELECT ORA_GROUP_PART(ORA_GROUP_KEY('L', 1), 2) FROM DUAL",
                               "SELECT ORA_GROUP_PART(ORA_GROUP_KEY('L', 1), 0) FROM DUAL",
                               "SELECT ORA_GROUP_PART('abc', 1) FROM DUAL"})
        EXPECT_NE(failure(broken).find("ORA_GROUP_"), std::string::npos) << broken;
}
