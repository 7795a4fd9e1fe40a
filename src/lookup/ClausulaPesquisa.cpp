#include "ClausulaPesquisa.h"

#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/ui/TypedText.h"

namespace lookup {

namespace {
QString mapAscii(const QString& text, char from, char to, int shift) {
    QString result = text;
    for (QChar& c : result)
        if (c.unicode() >= from && c.unicode() <= to)
            c = QChar(c.unicode() + shift);
    return result;
}

// A typed % or _ finds itself, not any text: the pattern characters are escaped.
QString escapeLike(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

qsizetype lastLineContaining(const QStringList& lines, const QString& text) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(text))
            return i;
    return -1;
}
} // namespace

QString asciiUpper(const QString& text) {
    return mapAscii(text, 'a', 'z', 'A' - 'a');
}

QString asciiLower(const QString& text) {
    return mapAscii(text, 'A', 'Z', 'a' - 'A');
}

QString nomeEntreAspas(const QString& name) {
    return platform::db::quotedName(name);
}

Comparacao predicado(const QString& operador, const QString& valor) {
    const QString value = platform::ui::trimBlanks(valor);
    const QString pattern = escapeLike(value);
    const QString like = QStringLiteral("LIKE :%1 ESCAPE '\\'").arg(kParametroPesquisa);
    if (operador == QLatin1String("Contendo"))
        return {like, QLatin1Char('%') + pattern + QLatin1Char('%')};
    if (operador == QLatin1String("Iniciado"))
        return {like, pattern + QLatin1Char('%')};
    if (operador == QLatin1String("Finalizado"))
        return {like, QLatin1Char('%') + pattern};
    return {operador + QStringLiteral(" :") + kParametroPesquisa, value};
}

CondicaoPesquisa condicaoPesquisa(const QString& coluna, ModoCaixa modo, const QString& operador,
                                  const QString& texto) {
    QString expressao = nomeEntreAspas(coluna);
    QString valor = texto;
    QString funcao;
    if (modo == ModoCaixa::Maiusculas) {
        funcao = QStringLiteral("UPPER");
        valor = asciiUpper(texto);
    } else if (modo == ModoCaixa::Minusculas) {
        funcao = QStringLiteral("LOWER");
        valor = asciiLower(texto);
    }
    Comparacao p = predicado(operador, valor);
    if (!funcao.isEmpty()) {
        // The database converts the value too: the dialog's own conversion leaves accented
        // letters as typed, and "açú" must still find "Açúcar".
        const QString parametro = QLatin1Char(':') + kParametroPesquisa;
        expressao = QStringLiteral("%1(%2)").arg(funcao, expressao);
        p.comparacao.replace(parametro, QStringLiteral("%1(%2)").arg(funcao, parametro));
    }
    return {QStringLiteral("WHERE %1 %2").arg(expressao, p.comparacao), p.valor};
}

void trocaCondicao(QStringList& linhas, const QString& condicao) {
    const qsizetype where = lastLineContaining(linhas, kMarcadorWhere);
    const qsizetype orderBy = lastLineContaining(linhas, kMarcadorOrderBy);
    qsizetype at = linhas.size();
    if (where >= 0) {
        at = where;
        const qsizetype end = orderBy > where ? orderBy : linhas.size();
        linhas.remove(where, end - where);
    } else if (orderBy >= 0) {
        at = orderBy;
    }
    linhas.insert(at, kMarcadorWhere);
    linhas.insert(at + 1, condicao);
}

void trocaOrdenacao(QStringList& linhas, const QStringList& depoisDoMarcador) {
    const qsizetype orderBy = lastLineContaining(linhas, kMarcadorOrderBy);
    if (orderBy >= 0)
        linhas.remove(orderBy, linhas.size() - orderBy);
    linhas << kMarcadorOrderBy << depoisDoMarcador;
}

int contaAteDuas(platform::db::Query& query) {
    if (query.isEmpty())
        return 0;
    query.first();
    query.next();
    const int count = query.eof() ? 1 : 2;
    query.first();
    return count;
}

} // namespace lookup
