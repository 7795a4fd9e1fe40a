#include "DataSheetWriter.h"

#include "Band.h"
#include "DisplayFormat.h"
#include "Report.h"
#include "SheetCell.h"
#include "XlsxBook.h"
#include "XlsxSheet.h"

#include <QLocale>

namespace platform::report {

namespace {
const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
} // namespace

DataSheetWriter::DataSheetWriter(const Report& report, XlsxBook& book, XlsxSheet& data,
                                 XlsxSheet& parameters, int rowsPerSheet)
    : m_report(report), m_book(book), m_sheets{&data}, m_parameters(parameters),
      m_rowsPerSheet(rowsPerSheet) {}

void DataSheetWriter::bandPrinted(const Band& band) {
    if (!m_table) {
        m_table.emplace(m_report);
        for (const FlatTable::Column& column : m_table->columns()) {
            const bool dateMask = DisplayFormat::isDateMask(column.format);
            ColumnFormat format{
                dateMask, dateMask ? column.format : kDateFormat, column.format, {}, {}};
            format.dateSheetFormat = SheetCell::spreadsheetFormat(format.dateMask);
            format.numberSheetFormat = SheetCell::spreadsheetFormat(format.numberMask);
            m_formats.push_back(std::move(format));
        }
        writeCaptions();
    }
    if (band.kind() != Band::Kind::Detail)
        return;
    if (m_row >= m_rowsPerSheet)
        continueSheet();
    for (std::size_t i = 0; i < m_formats.size(); ++i)
        writeValue(static_cast<int>(i), m_table->value(i));
    ++m_row;
}

void DataSheetWriter::writeCaptions() {
    const auto& columns = m_table->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_sheets.back()->writeText(m_row, static_cast<int>(i), columns[i].caption, true);
        m_widths.note(static_cast<int>(i), columns[i].caption, true, false, false);
    }
    m_sheets.back()->freezeRowsAbove(++m_row);
}

void DataSheetWriter::continueSheet() {
    m_sheets.push_back(&m_book.addSheet(
        QStringLiteral("Dados (%1)").arg(static_cast<qsizetype>(m_sheets.size()) + 1)));
    m_row = 0;
    writeCaptions();
}

void DataSheetWriter::writeValue(int column, const platform::db::Variant& value) {
    using platform::db::VarType;
    if (value.isNullOrEmpty())
        return;
    const ColumnFormat& format = m_formats[column];
    const bool date = value.type() == VarType::DateTime || (value.isNumeric() && format.dateColumn);
    if (date || value.isNumeric()) {
        m_sheets.back()->writeNumber(m_row, column, value.toDouble(),
                                     date ? format.dateSheetFormat : format.numberSheetFormat);
        m_widths.noteValue(column, value, date ? format.dateMask : format.numberMask);
        return;
    }
    const QString text = value.toString();
    m_sheets.back()->writeText(m_row, column, text);
    m_widths.note(column, text, false, false, false);
}

void DataSheetWriter::writeParameter(const QString& name, const QString& value) {
    m_parameters.writeText(m_parameterRow, 0, name, true);
    m_parameters.writeText(m_parameterRow, 1, value);
    m_parameterWidths.note(0, name, true, false, false);
    m_parameterWidths.note(1, value, false, false, false);
    ++m_parameterRow;
}

void DataSheetWriter::finish(const QDateTime& printed) {
    const int lastColumn = m_table ? static_cast<int>(m_table->columns().size()) - 1 : -1;
    for (std::size_t s = 0; s < m_sheets.size(); ++s) {
        const int rows = s + 1 < m_sheets.size() ? m_rowsPerSheet : m_row;
        if (rows > 1 && lastColumn >= 0)
            m_sheets[s]->setAutoFilter(0, rows - 1, lastColumn);
        for (const auto& [column, width] : m_widths.widths())
            m_sheets[s]->setColumnWidth(column, width);
    }

    const DocumentInfo info = m_report.documentInfo();
    writeParameter(QStringLiteral("Relatório"), info.title);
    for (const auto& [name, value] : info.parameters)
        writeParameter(name, value);
    writeParameter(QStringLiteral("Usuário"), info.author);
    writeParameter(QStringLiteral("Emissão"),
                   QLocale().toString(printed, QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    writeParameter(QStringLiteral("Gerado por"), info.creator);
    for (const auto& [column, width] : m_parameterWidths.widths())
        m_parameters.setColumnWidth(column, width);
}

} // namespace platform::report
