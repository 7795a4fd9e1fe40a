#include "FileFormatTab.h"

#include "CsvDevice.h"
#include "XlsxDevice.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPrintDialog>

namespace platform::report {

namespace {
const char* const kSuffixes[] = {".pdf", ".xlsx", ".csv"};
} // namespace

FileFormatTab::FileFormatTab(QPrintDialog& dialog)
    : m_format(new QComboBox(this)),
      // Qt's own dialog names its file field "filename".
      m_fileName(dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) {
    setObjectName(QStringLiteral("FileFormatTab"));
    setWindowTitle(QStringLiteral("Arquivo"));
    m_format->setObjectName(QStringLiteral("formatoArquivo"));
    m_format->addItems({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Planilha XLSX (*.xlsx)"),
                        QStringLiteral("CSV (*.csv)")});
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Formato do arquivo:"), m_format);
    connect(m_format, &QComboBox::activated, this, &FileFormatTab::formatChosen);
    if (m_fileName) {
        connect(m_fileName, &QLineEdit::textChanged, this, &FileFormatTab::fileNameEdited);
        fileNameEdited(m_fileName->text());
    }
}

void FileFormatTab::formatChosen(int index) {
    if (!m_fileName || m_fileName->text().isEmpty())
        return;
    const QString name = m_fileName->text();
    const QString suffix = QFileInfo(name).suffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    m_fileName->setText(base + QLatin1String(kSuffixes[index]));
}

void FileFormatTab::fileNameEdited(const QString& fileName) {
    m_format->setCurrentIndex(XlsxDevice::isSpreadsheetName(fileName) ? 1
                              : CsvDevice::isCsvName(fileName)        ? 2
                                                                      : 0);
}

} // namespace platform::report
