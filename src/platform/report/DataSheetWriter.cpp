#include "DataSheetWriter.h"

#include "Band.h"
#include "DisplayFormat.h"
#include "Report.h"
#include "SheetCell.h"
#include "XlsxSheet.h"

#include <QLocale>

namespace platform::report {

namespace {
const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
} // namespace

DataSheetWriter::DataSheetWriter(const Report& report, XlsxSheet& data, XlsxSheet& parameters)
    : m_report(report), m_data(data), m_parameters(parameters) {}

void DataSheetWriter::bandPrinted(const Band& band) {
    if (!m_table) {
        m_table.emplace(m_report);
        writeCaptions();
    }
    if (band.kind() != Band::Kind::Detail)
        return;
    const std::vector<platform::db::Variant> values = m_table->row();
    for (std::size_t i = 0; i < values.size(); ++i)
        writeValue(static_cast<int>(i), values[i], m_table->columns()[i].format);
    ++m_row;
}

void DataSheetWriter::writeCaptions() {
    const auto& columns = m_table->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        m_data.writeText(m_row, static_cast<int>(i), columns[i].caption, true);
        m_widths.note(static_cast<int>(i), columns[i].caption, true, false, false);
    }
    m_data.freezeRowsAbove(++m_row);
}

void DataSheetWriter::writeValue(int column, const platform::db::Variant& value,
                                 const QString& format) {
    using platform::db::VarType;
    if (value.isNullOrEmpty())
        return;
    const bool date = value.type() == VarType::DateTime ||
                      (value.isNumeric() && DisplayFormat::isDateMask(format));
    if (date || value.isNumeric()) {
        const QString mask = date && !DisplayFormat::isDateMask(format) ? kDateFormat : format;
        m_data.writeNumber(m_row, column, value.toDouble(), SheetCell::spreadsheetFormat(mask));
        m_widths.note(column, DisplayFormat::formatValue(value, mask), false, true, false);
        return;
    }
    const QString text = value.toString();
    m_data.writeText(m_row, column, text);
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
    if (m_table && m_row > 1 && !m_table->columns().empty())
        m_data.setAutoFilter(0, m_row - 1, static_cast<int>(m_table->columns().size()) - 1);
    for (const auto& [column, width] : m_widths.widths())
        m_data.setColumnWidth(column, width);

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
