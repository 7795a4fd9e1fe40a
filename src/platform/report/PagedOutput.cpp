#include "PagedOutput.h"

#include "Page.h"
#include "PagePainter.h"

#include <QPagedPaintDevice>

namespace platform::report {

PagedOutput::PagedOutput(QPagedPaintDevice& device, const PageFit& fit)
    : m_device(device), m_fit(fit) {}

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
    PagePainter(m_painter, scale * m_fit.scale, m_fit.offset * scale).paint(page);
}

bool PagedOutput::finish() {
    return m_painter.isActive() && m_painter.end();
}

} // namespace platform::report
