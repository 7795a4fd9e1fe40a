#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace lookup {

// The marker lines of a pick list's statement: the search condition stands between them, the
// sort after the second.
inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");
// The one parameter a search binds; the value typed by the user only ever goes here.
inline const QString kParametroPesquisa = QStringLiteral("VALOR_PESQUISA");

enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// Case conversion of the dialogs: only the ASCII letters change, accented ones stay as typed.
QString asciiUpper(const QString& text);
QString asciiLower(const QString& text);

// A name as a quoted identifier, inner double quotes doubled.
QString nomeEntreAspas(const QString& name);

// The comparison of a search condition and the string bound to its parameter.
struct Comparacao {
    QString comparacao;
    QString valor;
};
Comparacao predicado(const QString& operador, const QString& valor);

// The condition line ("WHERE <column expression> <comparison>") and the value to bind.
struct CondicaoPesquisa {
    QString linha;
    QString valor;
};
CondicaoPesquisa condicaoPesquisa(const QString& coluna, ModoCaixa modo, const QString& operador,
                                  const QString& texto);

// Replaces whatever stands between the two markers by the marker and the condition line.
void trocaCondicao(QStringList& linhas, const QString& condicao);
// Replaces everything from the ORDER BY marker on by the marker and the given lines.
void trocaOrdenacao(QStringList& linhas, const QStringList& depoisDoMarcador);

// Counts the rows of an open query one step at a time, stopping at two, and leaves the first row
// current: 0, 1 or 2 (two or more).
int contaAteDuas(platform::db::Query& query);

} // namespace lookup
