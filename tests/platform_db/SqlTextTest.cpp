/*
 * Checks that named SQL parameters become ? markers and that their names are listed in order,
 * while colons in literals, quoted names, comments, := and :: stay untouched.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using platform::db::positionalParameters;

TEST(SqlText, NamedParametersBecomeMarkersInOrder) {
    const struct {
        const char* sql;
        const char* text;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM t WHERE a = :Chave OR b = :CHAVE",
         "SELECT * FROM t WHERE a = ? OR b = ?",
         {"Chave", "CHAVE"}},
        {"SELECT ':x', \":y\" -- :z\nFROM t /* :w */ WHERE c = :1",
         "SELECT ':x', \":y\" -- :z\nFROM t /* :w */ WHERE c = ?",
         {"1"}},
        {"BEGIN x := :valor; END;", "BEGIN x := ?; END;", {"valor"}},
        {"SELECT a::integer FROM t", "SELECT a::integer FROM t", {}},
        {"SELECT 'não fecha :x", "SELECT 'não fecha :x", {}},
    };
    for (const auto& c : cases) {
        // A repeated parameter is listed once per marker with its own spelling, so names can be
        // bound by position.
        const auto positional = positionalParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(positional.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(positional.names, c.names) << c.sql;
    }
}
