#include "CsvDevice.h"

#include "DisplayFormat.h"
#include "FlatTable.h"
#include "ReportError.h"
#include "platform/file/FileError.h"
#include "platform/file/WholeFile.h"

#include <charconv>

namespace platform::report {

namespace {
// Bytes gathered before they go to the file.
constexpr qsizetype kChunk = 1 << 16;

// The value as a decimal of up to 15 significant digits (what a double holds for sure, and how
// the page rounds before it formats), with a decimal comma and no grouping: 341.64119999999997,
// a quotient of the server, reads 341,6412. Zero has no sign, as on the page.
void appendNumber(QByteArray& out, double value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value,
                                       std::chars_format::general, 15);
    for (char* c = text; c < written.ptr; ++c)
        if (*c == '.')
            *c = ',';
    out.append(text, written.ptr - text);
}

void appendInteger(QByteArray& out, std::int64_t value) {
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr - text);
}

// A sign, digits and at most one decimal separator between digits: a number, not a formula.
bool isPlainNumber(const QByteArray& text) {
    qsizetype i = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    bool digits = false;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if ((c == ',' || c == '.') && digits && !separator && i + 1 < text.size()) {
            separator = true;
        } else {
            return false;
        }
    }
    return digits;
}

// What a spreadsheet would run as a formula when it opens the file.
bool readsAsFormula(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    switch (text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '+':
    case '-':
        return !isPlainNumber(text);
    default:
        return false;
    }
}

// A text as a field: a formula made inert by a leading apostrophe (OWASP's way), quoted as RFC
// 4180 says when it holds a separator, a quote or a line break.
void appendText(QByteArray& out, const QString& value) {
    QByteArray text = value.toUtf8();
    if (readsAsFormula(text))
        text.prepend('\'');
    bool quote = false;
    for (const char c : text)
        quote = quote || c == ';' || c == '"' || c == '\n' || c == '\r';
    if (!quote) {
        out.append(text);
        return;
    }
    out.append('"');
    for (const char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

void appendField(QByteArray& out, const platform::db::Variant& value, const QString& format,
                 bool dateMask) {
    using platform::db::VarType;
    if (value.isNullOrEmpty())
        return;
    if (value.type() == VarType::DateTime || (dateMask && value.isNumeric())) {
        out.append(DisplayFormat::formatDateTime(value.toDouble(),
                                                 dateMask ? format : QStringLiteral("dd/mm/yyyy"))
                       .toUtf8());
    } else if (value.type() == VarType::Double || value.type() == VarType::Single ||
               value.type() == VarType::Currency) {
        appendNumber(out, value.toDouble());
    } else if (value.isNumeric()) {
        appendInteger(out, value.toInt64());
    } else {
        appendText(out, value.toString());
    }
}

// The table's lines, gathered in chunks.
class CsvLines {
public:
    explicit CsvLines(QIODevice& out) : m_out(out) { m_buffer.reserve(kChunk + 4096); }

    void captions(const FlatTable& table) {
        m_dateMasks.clear();
        const auto& columns = table.columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            separate(i);
            appendText(m_buffer, columns[i].caption);
            m_dateMasks.push_back(DisplayFormat::isDateMask(columns[i].format));
        }
        endLine();
    }

    void row(const FlatTable& table) {
        const auto& columns = table.columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            separate(i);
            appendField(m_buffer, table.value(i), columns[i].format, m_dateMasks[i]);
        }
        endLine();
    }

    void flush() {
        m_out.write(m_buffer);
        m_buffer.clear();
    }

private:
    void separate(std::size_t column) {
        if (column > 0)
            m_buffer.append(';');
    }
    void endLine() {
        m_buffer.append("\r\n", 2);
        if (m_buffer.size() >= kChunk)
            flush();
    }

    QIODevice& m_out;
    QByteArray m_buffer;
    std::vector<bool> m_dateMasks;
};
} // namespace

int CsvDevice::write(Report& report, const QString& fileName, const ExportProgress& progress) {
    try {
        file::WholeFile target(fileName);
        CsvLines lines(target.device());
        target.device().write("\xEF\xBB\xBF");
        int written = 0;
        const int rows = FlatTable::read(report, [&](const FlatTable& table) {
            if (written == 0)
                lines.captions(table);
            lines.row(table);
            if (++written % rowsPerStep == 0 && progress)
                progress(written / rowsPerStep);
        });
        lines.flush();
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
