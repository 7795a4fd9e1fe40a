/*
 * Checks the helpers that write a search condition and a sort into a list of SQL lines, with no
 * dialog or database. The text a user typed must end up in the bound value, and only operators and
 * quoted names in the SQL.
 */
#include "lookup/ClausulaPesquisa.h"

#include <gtest/gtest.h>

using namespace lookup;

TEST(ClausulaPesquisa, PredicadoPutsThePatternIntoTheBoundValue) {
    struct Case {
        QString op, value, comparison, bound;
    };
    const QString like = QStringLiteral("LIKE :VALOR_PESQUISA ESCAPE '\\'");
    const Case cases[] = {
        {"Contendo", " ab\t", like, "%ab%"},
        {"Iniciado", "ab", like, "ab%"},
        {"Finalizado", "ab", like, "%ab"},
        {"Contendo", "50%_a\\b", like, "%50\\%\\_a\\\\b%"},
        {"=", " 'x' ", "= :VALOR_PESQUISA", "'x'"},
        {"<>", "a%", "<> :VALOR_PESQUISA", "a%"},
        {">=", "", ">= :VALOR_PESQUISA", ""},
    };
    for (const Case& c : cases) {
        const Comparacao p = predicado(c.op, c.value);
        EXPECT_EQ(p.comparacao, c.comparison) << c.op.toStdString();
        EXPECT_EQ(p.valor, c.bound) << c.op.toStdString();
    }
}

TEST(ClausulaPesquisa, CaseConversionTouchesOnlyAsciiLetters) {
    EXPECT_EQ(asciiUpper(QStringLiteral("ação ñ z")), QStringLiteral("AçãO ñ Z"));
    EXPECT_EQ(asciiLower(QStringLiteral("AÇÃO Ñ Z")), QStringLiteral("aÇÃo Ñ z"));
}

TEST(ClausulaPesquisa, MarkersDelimitTheConditionAndTheSort) {
    QStringList lines{"SELECT * FROM (", "X", ")", kMarcadorWhere, kMarcadorOrderBy};
    trocaCondicao(lines, "WHERE A");
    trocaOrdenacao(lines, {"ORDER BY \"B\""});
    // The second condition replaces the first, and the sort behind the next marker survives.
    trocaCondicao(lines, "WHERE C");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "X", ")", kMarcadorWhere, "WHERE C",
                                  kMarcadorOrderBy, "ORDER BY \"B\""}));
    trocaOrdenacao(lines, {"ORDER BY \"D\"\"E\""});
    EXPECT_EQ(lines.mid(5), (QStringList{kMarcadorOrderBy, "ORDER BY \"D\"\"E\""}));
    EXPECT_EQ(nomeEntreAspas("a\"b"), "\"a\"\"b\"");
}
