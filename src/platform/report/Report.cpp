#include "Report.h"

#include "Band.h"
#include "CsvDevice.h"
#include "Group.h"
#include "PdfDevice.h"
#include "PrinterDevice.h"
#include "ScreenPreview.h"
#include "XlsxDevice.h"

namespace platform::report {

Report::Report(QObject* owner)
    : QObject(owner), m_pageHeader(new Band(Band::Kind::PageHeader, this)),
      m_pageFooter(new Band(Band::Kind::PageFooter, this)),
      m_detail(new Band(Band::Kind::Detail, this)), m_summary(new Band(Band::Kind::Summary, this)) {
}

Group* Report::addGroup(const QString& name, const QString& breakField) {
    auto* group = new Group(this, breakField);
    group->setObjectName(name);
    m_groups.push_back(group);
    return group;
}

void Report::print(QWidget* parent) {
    if (!m_printFileName.isEmpty()) {
        printToFile(m_printFileName);
        return;
    }
    if (m_deviceType == DeviceType::Printer)
        PrinterDevice::printWithDialog(*this, parent);
    else
        ScreenPreview::show(*this, parent);
}

QPageLayout Report::sheet() const {
    if (m_sheet)
        return *m_sheet;
    // Paper wider than tall is the sheet on its side: a printer feeds it upright and turns the
    // page.
    const bool landscape = m_paper.width > m_paper.height;
    const QSizeF upright =
        landscape ? QSizeF(m_paper.height, m_paper.width) : QSizeF(m_paper.width, m_paper.height);
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter, m_paper.name),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

DocumentInfo Report::documentInfo() const {
    DocumentInfo info = m_documentInfo;
    if (info.title.isEmpty())
        info.title = m_documentName;
    return info;
}

void Report::printToFile(const QString& fileName, const ExportProgress& progress) {
    if (XlsxDevice::isSpreadsheetName(fileName))
        XlsxDevice::write(*this, fileName, progress);
    else if (CsvDevice::isCsvName(fileName))
        CsvDevice::write(*this, fileName, progress);
    else
        PdfDevice::write(*this, fileName, progress);
    emit fileWritten(fileName);
}

} // namespace platform::report
