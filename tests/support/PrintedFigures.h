#pragma once

#include <QRegularExpression>
#include <QStringList>

// The quantities and values a printed line shows, in Brazilian format with two decimals (a unit
// value, with three, is not among them): "-1.234,56".
inline QStringList printedFigures(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral("(?<![\\d,.])-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?!\\d)"));
    QStringList figures;
    for (auto match = number.globalMatch(text); match.hasNext();)
        figures << match.next().captured();
    return figures;
}
