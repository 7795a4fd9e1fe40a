#include "XlsxBook.h"

#include "ReportError.h"
#include "XlsxSheet.h"

#include <xlsxwriter.h>

namespace platform::report {

namespace {
QString cannotWrite(const QString& fileName) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(fileName);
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
    m_book = workbook_new_opt(fileName.toUtf8().constData(), &options);
    if (!m_book)
        throw ReportError(cannotWrite(shownName));
}

XlsxBook::~XlsxBook() {
    const CNumbers numbers;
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
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        throw ReportError(cannotWrite(m_shownName) + QLatin1Char(' ') +
                          QString::fromUtf8(lxw_strerror(error)));
}

} // namespace platform::report
