#include "PagedOutput.h"

#include "Page.h"
#include "PagePainter.h"

#include <QPagedPaintDevice>

namespace platform::report {

PagedOutput::PagedOutput(QPagedPaintDevice& device) : m_device(device) {}

PagedOutput::~PagedOutput() {
    if (m_painter.isActive())
        m_painter.end();
}

bool PagedOutput::begin() {
    return m_painter.begin(&m_device);
}

void PagedOutput::drawPage(const Page& page) {
    if (m_pages++ > 0)
        m_device.newPage();
    const double scale = m_device.logicalDpiX() / 25.4;
    PagePainter(m_painter, scale).paint(page);
}

bool PagedOutput::finish() {
    return m_painter.isActive() && m_painter.end();
}

} // namespace platform::report
