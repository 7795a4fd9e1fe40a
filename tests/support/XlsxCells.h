#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// The cells of an XLSX file's sheet (by name; the first by default) as Python's zipfile and XML
// reader see them, one per line: "A1 | s | Família:" for a text, "D9 | n | 10.5 |
// #,##0.00;-#,##0.00" for a number; " | b" ends a bold cell's line. Texts are decoded as
// readers decode them. mode "--cols" gives the column widths ("A | 12.5") instead, "--levels"
// the rows' outline levels ("12 | 1"), "--sheets" the sheets' names in order.
inline QStringList xlsxCells(const QString& file, const QString& sheet = {},
                             const QString& mode = {}) {
    QStringList arguments{QStringLiteral(KORVA_XLSX_CELLS), file};
    if (!sheet.isEmpty())
        arguments << sheet;
    if (!mode.isEmpty())
        arguments << mode;
    QProcess reader;
    reader.start(QStringLiteral("python3"), arguments);
    EXPECT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QStringList cells;
    for (const QString& line :
         QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        cells << line.split('\t').join(QStringLiteral(" | "));
    }
    return cells;
}
