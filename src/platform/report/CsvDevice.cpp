/*
 * Runs the report through the page generator and writes a CSV line for each detail band as it is
 * printed. The work is done in the bandPrinted callback, driven by the loop over next(): the first
 * band creates the flat table and writes the captions, then each detail band adds its row. field()
 * turns typed values into text, with quoting for plain text. The file is committed only after the
 * last page.
 */
#include "CsvDevice.h"

#include "Band.h"
#include "DisplayFormat.h"
#include "FlatTable.h"
#include "PageGenerator.h"
#include "Report.h"
#include "ReportError.h"
#include "platform/file/FileError.h"
#include "platform/file/WholeFile.h"

#include <charconv>
#include <optional>

namespace platform::report {

namespace {
// The value as a decimal of up to 15 significant digits (what a double holds for sure, and how
// the page rounds before it formats), with a decimal comma and no grouping: 341.64119999999997,
// a quotient of the server, reads 341,6412.
QString number(double value) {
    // The longest result, such as -1.23456789012345e-308, has 22 characters, so 40 are enough and
    // the conversion cannot run out of room.
    char text[40];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    return QString::fromLatin1(text, written.ptr - text)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// A field is quoted only if it holds the separator, a quote or a line break, and inner quotes are
// doubled: a;"b" becomes "a;""b""". A comma needs no quotes here.
QString quoted(const QString& text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Expects fields already quoted where needed; joining adds nothing but the separators.
void writeLine(QIODevice& out, const QStringList& fields) {
    out.write((fields.join(QLatin1Char(';')) + QLatin1String("\r\n")).toUtf8());
}
} // namespace

QString CsvDevice::field(const platform::db::Variant& value, const QString& format) {
    using platform::db::VarType;
    if (value.isNullOrEmpty())
        return {};
    // Dates are tested before numbers because a numeric value under a date mask is a day number
    // and would otherwise be written as a plain count. A date whose mask is not a date mask falls
    // back to dd/mm/yyyy. For other numbers the mask is ignored, so the file gets the value and
    // not its display form.
    if (value.type() == VarType::DateTime ||
        (value.isNumeric() && DisplayFormat::isDateMask(format)))
        return DisplayFormat::formatDateTime(value.toDouble(), DisplayFormat::isDateMask(format)
                                                                   ? format
                                                                   : QStringLiteral("dd/mm/yyyy"));
    if (value.type() == VarType::Double || value.type() == VarType::Single ||
        value.type() == VarType::Currency)
        return number(value.toDouble());
    if (value.isNumeric())
        return QString::number(value.toInt64());
    return quoted(value.toString());
}

int CsvDevice::write(Report& report, const QString& fileName, const ExportProgress& progress) {
    try {
        file::WholeFile target(fileName);
        QIODevice& out = target.device();
        out.write("\xEF\xBB\xBF");
        // The table is read once generation has opened the pipeline.
        std::optional<FlatTable> table;
        int rows = 0;
        PageGenerator generator(report);
        generator.bandPrinted = [&](const Band& band, const RenderContext&) {
            // Any kind of band triggers the captions, so a report that prints bands but no detail
            // still gets its header line.
            if (!table) {
                table.emplace(report);
                QStringList captions;
                for (const FlatTable::Column& column : table->columns())
                    captions << quoted(column.caption);
                writeLine(out, captions);
            }
            if (band.kind() != Band::Kind::Detail)
                return;
            const std::vector<platform::db::Variant> values = table->row();
            QStringList fields;
            for (std::size_t i = 0; i < values.size(); ++i)
                fields << field(values[i], table->columns()[i].format);
            writeLine(out, fields);
            ++rows;
        };
        while (generator.next())
            if (progress)
                progress(generator.pagesProduced());
        // An exception during generation skips this call.
        target.commit();
        return rows;
    } catch (const file::FileError& error) {
        throw ReportError(error.message());
    }
}

bool CsvDevice::isCsvName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

} // namespace platform::report
