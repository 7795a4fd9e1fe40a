#include "SqlText.h"

#include <algorithm>

namespace platform::db {

QString quotedName(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

namespace {
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run or comment starting at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString& sql, qsizetype i) {
    const QChar c = sql[i];
    const qsizetype n = sql.size();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n && sql[j] != c)
            ++j;
        return std::min(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// Length of the parameter name after the ':' at i, or 0 when no parameter starts there.
qsizetype parameterNameLength(const QString& sql, qsizetype i) {
    const qsizetype n = sql.size();
    const bool starts = sql[i] == QLatin1Char(':') && i + 1 < n && isNameChar(sql[i + 1]) &&
                        (i == 0 || sql[i - 1] != QLatin1Char(':'));
    if (!starts)
        return 0;
    qsizetype j = i + 1;
    while (j < n && isNameChar(sql[j]))
        ++j;
    return j - i - 1;
}

} // namespace

PositionalSql positionalParameters(const QString& sql) {
    PositionalSql result;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            result.text += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const qsizetype length = parameterNameLength(sql, i);
        if (length == 0) {
            result.text += sql[i++];
            continue;
        }
        result.names << sql.mid(i + 1, length);
        result.text += QLatin1Char('?');
        i += length + 1;
    }
    return result;
}

QString typedMarkers(const PositionalSql& positional, const QStringList& types) {
    const QString& sql = positional.text;
    QString out;
    qsizetype marker = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        if (sql[i] != QLatin1Char('?')) {
            out += sql[i++];
            continue;
        }
        const QString type = marker < types.size() ? types[marker] : QString();
        out += type.isEmpty() ? QStringLiteral("?") : QStringLiteral("CAST(? AS %1)").arg(type);
        ++marker;
        ++i;
    }
    return out;
}

} // namespace platform::db
