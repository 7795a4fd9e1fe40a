#include "ReportPages.h"

#include "CsvDevice.h"
#include "PageGenerator.h"
#include "PrintChoice.h"
#include "PrinterDevice.h"
#include "Report.h"
#include "SlicedWork.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/SilentAbort.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QPrinter>
#include <algorithm>
#include <climits>

namespace platform::report {

namespace {
constexpr int kIdleSliceMs = 30;
} // namespace

ReportPages::ReportPages(QObject* parent) : QObject(parent) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    // Errors go to the route with the viewer (the parent) as their sender.
    connect(&m_idle, &QTimer::timeout, this,
            [this] { platform::ui::guarded(QObject::parent(), [this] { generateWhileIdle(); }); });
}

ReportPages::~ReportPages() = default;

void ReportPages::setReport(Report* report) {
    reset();
    if (m_report)
        disconnect(m_report, nullptr, this, nullptr);
    m_report = report;
    if (report) {
        connect(report, &QObject::destroyed, this, [this] { reset(); });
        if (!report->hasSheet())
            if (const auto kept = PrintChoice::sheet(report->documentName()))
                report->setSheet(*kept);
    }
    emit sheetChanged();
}

void ReportPages::reset() {
    m_idle.stop();
    m_cancelled = true; // a generation running in an outer call stops
    m_generator.reset();
    m_store.clear();
    m_outline.clear();
    m_marks.clear();
    m_shown.reset();
    m_current = -1;
}

bool ReportPages::isFinished() const {
    return m_generator && m_generator->finished();
}

void ReportPages::generate() {
    reset();
    if (!m_report)
        return;
    m_generator = std::make_unique<PageGenerator>(*m_report);
    m_generator->bandPrinted = [this](const Band& band, const RenderContext& context) {
        emit bandPrinted(band, context);
    };
    emit generationStarted();
    setStatus(QStringLiteral("Gerando a página 1..."));
    try {
        generateNext();
    } catch (...) {
        m_generator.reset();
        setStatus(QStringLiteral("O relatório não pôde ser gerado."));
        throw;
    }
    showPage(0);
    if (!isFinished() && m_whileIdle)
        m_idle.start();
}

// Adds one page; false when the report is complete.
bool ReportPages::generateNext() {
    if (!m_generator || m_generator->finished())
        return false;
    std::optional<Page> page;
    try {
        page = m_generator->next();
    } catch (...) {
        m_idle.stop();
        updateStatus();
        throw;
    }
    if (!page)
        return false;
    m_outline.push_back(std::move(page->outline));
    m_store.append(*page);
    emit pageGenerated(pageCount());
    return true;
}

void ReportPages::generateWhileIdle() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kIdleSliceMs && generateNext()) {
    }
    updateStatus();
    if (!isFinished() && m_whileIdle)
        m_idle.start();
}

void ReportPages::setGeneratingWhileIdle(bool on) {
    m_whileIdle = on;
    if (on && m_generator && !isFinished())
        m_idle.start();
    else if (!on)
        m_idle.stop();
}

void ReportPages::generateAll() {
    while (generateNext()) {
    }
    updateStatus();
}

bool ReportPages::keepGenerating() const {
    return m_generator && !m_generator->finished() && !m_cancelled && pageCount() < m_target;
}

void ReportPages::showProgress() {
    setStatus(QStringLiteral("Gerando página %1…").arg(QLocale().toString(pageCount() + 1)));
}

void ReportPages::generateUpTo(int number) {
    m_target = number;
    if (m_busy || !m_generator)
        return;
    m_busy = true;
    m_cancelled = false;
    m_idle.stop();
    SlicedWork work(this, [this] { return m_cancelled; });
    try {
        while (keepGenerating()) {
            generateNext();
            work.breathe([this] { showProgress(); });
        }
        work.check(); // a cancel that ended the loop
    } catch (...) {
        if (work.ownerAlive())
            endGenerating(false);
        throw;
    }
    endGenerating(true);
}

// The page asked for meanwhile is shown once its generation reached it.
void ReportPages::endGenerating(bool reached) {
    m_busy = false;
    if (reached && m_pendingPage > 0 && pageCount() > 0)
        showPage(std::clamp(m_pendingPage, 1, pageCount()) - 1);
    m_pendingPage = 0;
    updateStatus();
    if (m_generator && !isFinished() && m_whileIdle)
        m_idle.start();
}

void ReportPages::cancelGeneration() {
    m_cancelled = true;
}

std::shared_ptr<const Page> ReportPages::page(int number) const {
    return m_store.page(number - 1);
}

const std::vector<OutlineItem>& ReportPages::outline(int number) const {
    static const std::vector<OutlineItem> none;
    if (number < 1 || number > static_cast<int>(m_outline.size()))
        return none;
    return m_outline[static_cast<std::size_t>(number - 1)];
}

// Inside a running generation the new page becomes that generation's goal.
void ReportPages::gotoPage(int number) {
    if (!m_generator)
        return;
    m_pendingPage = number;
    try {
        generateUpTo(number);
    } catch (const platform::ui::SilentAbort&) {
        // Stopped by the reader: the page shown stays.
    }
}

void ReportPages::firstPage() {
    gotoPage(1);
}

void ReportPages::priorPage() {
    gotoPage(std::max(1, currentPage() - 1));
}

void ReportPages::nextPage() {
    gotoPage(currentPage() + 1);
}

void ReportPages::lastPage() {
    gotoPage(INT_MAX);
}

void ReportPages::showPage(int index) {
    if (index < 0 || index >= pageCount())
        return;
    const bool changed = index != m_current;
    m_current = index;
    m_shown = m_store.page(index);
    updateStatus();
    emit pageShown(currentPage());
    if (changed)
        emit pageChanged(currentPage());
}

void ReportPages::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

void ReportPages::updateStatus() {
    if (!m_generator) {
        setStatus(QString());
    } else if (isFinished()) {
        setStatus(QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount()));
    } else {
        setStatus(QStringLiteral("Página %1 - gerando a página %2...")
                      .arg(currentPage())
                      .arg(pageCount() + 1));
    }
}

void ReportPages::showArea(const QRectF& area) {
    emit areaWanted(area);
}

void ReportPages::showTop(double top) {
    emit topWanted(top);
}

void ReportPages::setMarks(std::vector<QRectF> areas, int current) {
    m_marks = std::move(areas);
    m_currentMark = current;
    emit marksChanged();
}

bool ReportPages::print(QWidget* parent) {
    if (!m_report || m_busy)
        return false;
    if (!m_generator)
        generate();
    generateUpTo(INT_MAX);
    if (!isFinished())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    PrinterDevice::setUp(printer, *m_report);
    if (!PrinterDevice::askPrinter(printer, *m_report, pageCount(), parent))
        return false;
    emit sheetChanged();
    if (PrinterDevice::isFileExport(printer))
        exportFile(printer);
    else
        printPages(printer);
    return true;
}

// Prints in slices: the window repaints, the status counts the pages, and Esc or Sair stop it.
void ReportPages::printPages(QPrinter& printer) {
    m_busy = true;
    m_cancelled = false;
    SlicedWork work(this, [this] { return m_cancelled; });
    const int total = pageCount();
    int next = 0;
    std::shared_ptr<const Page> printing;
    try {
        PrinterDevice::print(printer, m_report->paper(), [&]() -> const Page* {
            work.breathe();
            if (next >= total)
                return nullptr;
            setStatus(QStringLiteral("Imprimindo a página %1 de %2...").arg(next + 1).arg(total));
            printing = m_store.page(next++);
            return printing.get();
        });
    } catch (...) {
        if (work.ownerAlive())
            m_busy = false;
        throw;
    }
    m_busy = false;
    updateStatus();
}

// Writes the file chosen in the print dialog in the slices of printing; a stopped file is left
// out.
void ReportPages::exportFile(const QPrinter& printer) {
    m_busy = true;
    m_cancelled = false;
    SlicedWork work(this, [this] { return m_cancelled; });
    const int total = pageCount();
    // A CSV file lays out no page: its writing counts blocks of rows.
    const bool rows = CsvDevice::isCsvName(printer.outputFileName());
    try {
        PrinterDevice::exportChosenFile(printer, *m_report, [&](int done) {
            work.breathe([&] {
                setStatus(rows ? QStringLiteral("Gravando o arquivo: %1 linhas…")
                                     .arg(QLocale().toString(done * CsvDevice::rowsPerStep))
                               : QStringLiteral("Gravando o arquivo: página %1 de %2…")
                                     .arg(QLocale().toString(done), QLocale().toString(total)));
            });
        });
    } catch (...) {
        if (work.ownerAlive()) {
            m_busy = false;
            updateStatus();
        }
        throw;
    }
    m_busy = false;
    updateStatus();
}

} // namespace platform::report
