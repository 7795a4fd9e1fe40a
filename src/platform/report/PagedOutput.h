#pragma once

#include "PageFit.h"

#include <QPainter>

class QPagedPaintDevice;

namespace platform::report {

class Page;

// Paints pages one after another on a paged device (a PDF writer or a printer) whose page
// starts at the paper's corner, each placed on the sheet as fit says.
class PagedOutput {
public:
    explicit PagedOutput(QPagedPaintDevice& device, const PageFit& fit = {});
    ~PagedOutput();
    PagedOutput(const PagedOutput&) = delete;
    PagedOutput& operator=(const PagedOutput&) = delete;

    // Opens the device; false when it cannot be written.
    bool begin();
    void drawPage(const Page& page);
    // Ends the document; false when it could not be completed.
    bool finish();

private:
    QPagedPaintDevice& m_device;
    PageFit m_fit;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace platform::report
