#include "XlsxBook.h"

#include "LibraryStderr.h"
#include "ReportError.h"
#include "XlsxSheet.h"
#include "platform/file/FileError.h"

#include <QDir>
#include <cerrno>
#include <xlsxwriter.h>

namespace platform::report {

namespace {
QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
}

// What libxlsxwriter's failure to finish the workbook means, in the user's words: its files all
// lie in the temporary folder (the workbook is copied to its target only once finished).
QString closeFailure(lxw_error error, int systemError) {
    if (const QString reason = file::systemReason(systemError); !reason.isEmpty())
        return reason;
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("faltou memória");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("não foi possível criar um arquivo nessa pasta");
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("não foi possível ler de volta um arquivo dessa pasta");
    default:
        return QStringLiteral("a compactação da planilha falhou (erro %1 da biblioteca de "
                              "planilhas)")
            .arg(int(error));
    }
}

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}
} // namespace

XlsxBook::CNumbers::CNumbers() : m_previous(uselocale(cLocale())) {}

XlsxBook::CNumbers::~CNumbers() {
    uselocale(m_previous);
}

XlsxBook::XlsxBook(const QString& fileName, const QString& tempFolder, const QString& shownName)
    : m_shownName(shownName), m_tempFolder(tempFolder.toUtf8()) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tempFolder.data();
    options.use_zip64 = LXW_TRUE;
    const LibraryStderr quiet;
    m_book = workbook_new_opt(fileName.toUtf8().constData(), &options);
    if (!m_book)
        throw ReportError(cannotWrite(shownName));
}

XlsxBook::~XlsxBook() {
    const CNumbers numbers;
    const LibraryStderr quiet;
    if (m_book)
        workbook_close(m_book);
}

XlsxSheet& XlsxBook::addSheet(const QString& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.left(31).toUtf8().constData());
    if (!sheet)
        throw ReportError(cannotWrite(m_shownName));
    m_print.apply(sheet);
    m_sheets.push_back(std::make_unique<XlsxSheet>(*this, sheet));
    return *m_sheets.back();
}

lxw_chart* XlsxBook::addChart(int type) {
    lxw_chart* chart = workbook_add_chart(m_book, static_cast<uint8_t>(type));
    if (!chart)
        throw ReportError(cannotWrite(m_shownName));
    return chart;
}

lxw_format* XlsxBook::format(const QString& numberFormat, bool bold) {
    if (numberFormat.isEmpty() && !bold)
        return nullptr;
    lxw_format*& format = m_formats[{numberFormat, bold}];
    if (!format) {
        format = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(format);
    }
    return format;
}

void XlsxBook::close() {
    const CNumbers numbers;
    lxw_error error = LXW_NO_ERROR;
    int systemError = 0;
    {
        const LibraryStderr quiet;
        errno = 0;
        error = workbook_close(m_book);
        systemError = errno;
    }
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        throw ReportError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": a planilha é montada na "
                           "pasta temporária \"%2\" (%3). Nenhum arquivo foi substituído.")
                .arg(m_shownName, QDir::toNativeSeparators(QString::fromUtf8(m_tempFolder)),
                     closeFailure(error, systemError)));
}

} // namespace platform::report
