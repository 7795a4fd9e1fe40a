#include "PageGenerator.h"

#include "Band.h"
#include "BandLines.h"
#include "Element.h"
#include "Group.h"
#include "Pipeline.h"
#include "Report.h"

#include <algorithm>

namespace platform::report {

namespace {
constexpr double kTolerance = 1e-6;

// Restores a pipeline's viewed row when a measurement ends, also on errors.
class ViewAhead {
public:
    ViewAhead(Pipeline* pipeline, int offset) : m_pipeline(pipeline) {
        if (m_pipeline)
            m_pipeline->setViewOffset(offset);
    }
    ~ViewAhead() {
        if (m_pipeline)
            m_pipeline->setViewOffset(0);
    }
    ViewAhead(const ViewAhead&) = delete;
    ViewAhead& operator=(const ViewAhead&) = delete;

private:
    Pipeline* m_pipeline;
};

// Only the page count needs the counting pass: without it, one pass lays out the same pages, and
// page 1 comes without reading the whole report first.
bool printsPageCount(const QList<Element*>& elements) {
    return std::any_of(elements.begin(), elements.end(),
                       [](const Element* element) { return element->needsPageCount(); });
}

void addPipeline(std::vector<Pipeline*>& all, Pipeline* pipeline) {
    if (pipeline && std::find(all.begin(), all.end(), pipeline) == all.end())
        all.push_back(pipeline);
}
} // namespace

PageGenerator::PageGenerator(Report& report) : m_report(report) {}

PageGenerator::~PageGenerator() {
    endForwardOnly();
}

std::optional<Page> PageGenerator::next() {
    try {
        while (m_ready.empty() && m_stage != Stage::Done)
            step();
    } catch (...) {
        m_stage = Stage::Done;
        m_ready.clear();
        endForwardOnly();
        throw;
    }
    if (m_ready.empty())
        return std::nullopt;
    Page page = std::move(m_ready.front());
    m_ready.pop_front();
    ++m_produced;
    emit m_report.pageGenerated(m_produced);
    return page;
}

void PageGenerator::step() {
    if (m_stage == Stage::NotStarted)
        start();
    else
        processRow();
}

void PageGenerator::start() {
    m_context.printDateTime = QDateTime::currentDateTime();
    if (m_report.beforePrint)
        m_report.beforePrint(m_report);
    m_pipeline = m_report.pipeline();
    m_groups = m_report.groups();
    const QList<Element*> elements = m_report.findChildren<Element*>();
    m_passes = m_report.passes() == 2 && printsPageCount(elements) ? 2 : 1;
    addPipeline(m_pipelines, m_pipeline);
    for (const Element* element : elements)
        addPipeline(m_pipelines, element->dataPipeline());
    for (Pipeline* pipeline : m_pipelines)
        pipeline->start();
    for (Element* element : elements) {
        element->prepare();
        if (element->accumulates())
            m_totals.push_back(element);
    }
    m_breakFields.clear();
    for (const Group* group : m_groups)
        m_breakFields.push_back(m_pipeline ? m_pipeline->fieldIndex(group->breakField()) : -1);
    readForwardOnly();
    beginPass(1);
}

// One pass reads each row once, looking only ahead of it: the rows behind can go, unless a grid
// or control shows the same query. A later run over the query reads it again from the server.
void PageGenerator::readForwardOnly() {
    platform::db::Query* query = m_pipeline ? m_pipeline->dataSet() : nullptr;
    if (m_passes != 1 || !query || query->forwardOnly() || query->hasWatchers())
        return;
    query->setForwardOnly(true);
    m_forwardQuery = query;
}

void PageGenerator::endForwardOnly() {
    if (m_forwardQuery)
        m_forwardQuery->setForwardOnly(false);
    m_forwardQuery = nullptr;
}

void PageGenerator::beginPass(int pass) {
    m_pass = pass;
    m_context.pageNumber = 0;
    for (Element* total : m_totals)
        total->resetTotal(nullptr);
    if (m_pipeline)
        m_pipeline->first();
    if (m_pipeline && m_pipeline->eof()) {
        // An empty pipeline gives a single blank page.
        m_page.clear();
        m_page.number = ++m_context.pageNumber;
        m_page.width = m_report.paper().width;
        m_page.height = m_report.paper().height;
        if (m_pass == m_passes)
            m_ready.push_back(std::move(m_page));
        endPass();
        return;
    }
    m_stage = Stage::Rows;
    m_openGroups = 0;
    startPage();
    openGroups(0);
}

void PageGenerator::endPass() {
    m_context.pageCount = m_context.pageNumber;
    if (m_pass < m_passes) {
        beginPass(m_pass + 1);
        return;
    }
    m_stage = Stage::Done;
    endForwardOnly();
    for (Pipeline* pipeline : m_pipelines)
        pipeline->finish();
}

void PageGenerator::processRow() {
    for (Element* total : m_totals)
        total->accumulate();
    printBand(*m_report.detail());
    const bool more = m_pipeline && m_pipeline->hasRowAhead(1);
    if (!more) {
        closeGroups(0);
        printBand(*m_report.summary());
        finishPage();
        endPass();
        return;
    }
    const int level = breakLevel(0, 1);
    closeGroups(level);
    m_pipeline->next();
    openGroups(level);
}

int PageGenerator::breakLevel(int fromOffset, int toOffset) const {
    const int count = static_cast<int>(m_groups.size());
    for (int level = 0; level < count; ++level) {
        const int field = m_breakFields[level];
        if (m_pipeline->valueAhead(fromOffset, field) != m_pipeline->valueAhead(toOffset, field))
            return level;
    }
    return count;
}

void PageGenerator::openGroups(int level) {
    keepHeadersWithFirstLine(level);
    for (int g = level; g < static_cast<int>(m_groups.size()); ++g) {
        Group* group = m_groups[g];
        for (Element* total : m_totals)
            total->resetTotal(group);
        m_openGroups = g;
        printBand(*group->header());
        m_openGroups = g + 1;
    }
}

// A group header never ends a page: the headers that open here move to the next page when they
// would leave no room for the line they introduce. A group kept together starts a new page, with
// the headers that open with it, when it does not fit on this page but fits on a fresh one.
void PageGenerator::keepHeadersWithFirstLine(int level) {
    const int count = static_cast<int>(m_groups.size());
    if (!m_pageHasBody || level >= count)
        return;
    double needed = 0;
    int g = level;
    for (; g < count; ++g) {
        if (m_groups[g]->keepTogether()) {
            const double whole = groupHeight(g);
            if (whole <= freshRoom(g) + kTolerance) {
                needed += whole;
                break;
            }
        }
        needed += heightAt(*m_groups[g]->header(), 0);
    }
    if (g == count)
        needed += heightAt(*m_report.detail(), 0);
    if (m_y + needed > bodyBottom() + kTolerance)
        newPage();
}

void PageGenerator::closeGroups(int level) {
    for (int g = static_cast<int>(m_groups.size()) - 1; g >= level; --g) {
        printBand(*m_groups[g]->footer());
        m_openGroups = g;
    }
}

// Room on a new page for the group at level: below the page header and the headers of the
// groups around it, which the page reprints.
double PageGenerator::freshRoom(int level) const {
    double used = m_report.paper().marginTop + heightAt(*m_report.pageHeader(), 0);
    for (int g = 0; g < level; ++g)
        used += heightAt(*m_groups[g]->header(), 0);
    return bodyBottom() - used;
}

// A page that continues groups starts with their headers, outermost first, so that its lines
// keep their context (and their column captions). They are no body: the page still breaks
// before its first line would.
void PageGenerator::reprintOpenHeaders() {
    const double left = m_report.paper().marginLeft;
    for (int g = 0; g < m_openGroups; ++g) {
        Band& header = *m_groups[g]->header();
        if (!prepareBand(header))
            continue;
        const double height = header.requiredHeight(m_context);
        if (drawing()) {
            Page laidOut;
            header.render(m_context, laidOut);
            m_page.append(std::move(laidOut), left, m_y);
            noteLink(header, m_y, height);
        }
        m_y += height;
    }
}

double PageGenerator::heightAt(const Band& band, int offset) const {
    if (!band.isVisible())
        return 0;
    const ViewAhead view(m_pipeline, offset);
    return band.requiredHeight(m_context);
}

// Height of the group that starts at the current row, from its header to its footer, as the
// bands would print without page breaks; stops counting once it exceeds a page.
double PageGenerator::groupHeight(int level) const {
    const int count = static_cast<int>(m_groups.size());
    const double limit = m_report.paper().height;
    double height = 0;
    for (int g = level; g < count; ++g)
        height += heightAt(*m_groups[g]->header(), 0);
    for (int row = 0; height <= limit; ++row) {
        height += heightAt(*m_report.detail(), row);
        const bool more = m_pipeline->hasRowAhead(row + 1);
        const int breakAt = more ? breakLevel(row, row + 1) : 0;
        if (breakAt >= count)
            continue;
        const int closeTo = std::max(breakAt, level);
        for (int g = count - 1; g >= closeTo; --g)
            height += heightAt(*m_groups[g]->footer(), row);
        if (breakAt <= level)
            break;
        for (int g = breakAt; g < count; ++g)
            height += heightAt(*m_groups[g]->header(), row + 1);
    }
    return height;
}

double PageGenerator::bodyBottom() const {
    const Paper& paper = m_report.paper();
    return paper.height - paper.marginBottom - m_report.pageFooter()->height();
}

void PageGenerator::startPage() {
    const Paper& paper = m_report.paper();
    m_page.clear();
    m_page.number = ++m_context.pageNumber;
    m_page.width = paper.width;
    m_page.height = paper.height;
    m_y = paper.marginTop;
    m_pageHasBody = false;
    Band& header = *m_report.pageHeader();
    if (!prepareBand(header))
        return;
    if (drawing()) {
        m_fixedBuffer.clear();
        header.render(m_context, m_fixedBuffer);
        m_page.append(std::move(m_fixedBuffer), paper.marginLeft, m_y);
    }
    if (!counting())
        notify(header);
    m_y += header.requiredHeight(m_context);
}

void PageGenerator::finishPage() {
    const Paper& paper = m_report.paper();
    Band& footer = *m_report.pageFooter();
    if (prepareBand(footer) && !counting()) {
        if (drawing()) {
            m_fixedBuffer.clear();
            footer.render(m_context, m_fixedBuffer);
            m_page.append(std::move(m_fixedBuffer), paper.marginLeft,
                          paper.height - paper.marginBottom - footer.height());
        }
        notify(footer);
    }
    if (m_pass == m_passes)
        m_ready.push_back(std::move(m_page));
    m_page = Page();
}

// While counting, a band's content stands as one text as tall as the band: page breaks and
// splits come out as when the band is drawn.
TextItem PageGenerator::heightMark(double height) {
    TextItem mark;
    mark.height = static_cast<float>(height);
    return mark;
}

void PageGenerator::newPage() {
    finishPage();
    startPage();
    reprintOpenHeaders();
}

bool PageGenerator::prepareBand(Band& band) {
    if (band.beforePrint)
        band.beforePrint(band);
    return band.isVisible();
}

void PageGenerator::printBand(Band& band) {
    if (!prepareBand(band))
        return;
    const double height = band.requiredHeight(m_context);
    m_bandBuffer.clear();
    // A stretched band is drawn even while counting: it may split across pages line by line.
    // Pages without contents still tell of a band that may have drawn nothing.
    const bool stretched = height > band.height() + kTolerance;
    if (drawing() || stretched || (!counting() && height <= kTolerance))
        band.render(m_context, m_bandBuffer);
    else if (height > kTolerance)
        m_bandBuffer.texts.push_back(heightMark(height));
    if (height <= kTolerance && m_bandBuffer.isBlank())
        return;
    place(m_bandBuffer, height);
    if (counting())
        return;
    if (m_drawing) {
        if (band.kind() == Band::Kind::GroupHeader)
            noteOutline(band, height);
        noteLink(band, m_y - height, height);
    }
    notify(band);
}

// The header's first line ("Família: 1 - Matérias-primas") where it starts on its page.
void PageGenerator::noteOutline(const Band& band, double height) {
    const std::vector<BandLine> lines = bandLines(band);
    if (lines.empty())
        return;
    const auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&band](const Group* g) { return g->header() == &band; });
    m_page.outline.push_back({static_cast<float>(m_y - height),
                              static_cast<int>(group - m_groups.begin()),
                              lines.front().text(m_context)});
}

// The band's whole width on the page, so that any point of its line chooses it.
void PageGenerator::noteLink(const Band& band, double top, double height) {
    if (!band.link)
        return;
    QVariantMap keys = band.link(band);
    if (keys.isEmpty())
        return;
    const Paper& paper = m_report.paper();
    m_page.links.push_back({static_cast<float>(paper.marginLeft), static_cast<float>(top),
                            static_cast<float>(paper.printableWidth()), static_cast<float>(height),
                            std::move(keys)});
}

void PageGenerator::notify(const Band& band) {
    if (bandPrinted)
        bandPrinted(band, m_context);
}

// Puts a laid-out band at the flow position: on a new page when it does not fit, and split
// across pages when it is taller than a whole page.
void PageGenerator::place(Page& laidOut, double height) {
    const double left = m_report.paper().marginLeft;
    if (m_y + height > bodyBottom() + kTolerance && m_pageHasBody)
        newPage();
    while (m_y + height > bodyBottom() + kTolerance) {
        const double room = bodyBottom() - m_y;
        Page fits;
        Page rest;
        double cut = height;
        for (const TextItem& item : laidOut.texts)
            if (item.y + item.height > room + kTolerance)
                cut = std::min(cut, double(item.y));
        for (const LineItem& item : laidOut.lines)
            if (std::max(item.y1, item.y2) > room + kTolerance)
                cut = std::min(cut, double(std::min(item.y1, item.y2)));
        if (cut <= kTolerance)
            break; // a single item taller than a page: print it as it is
        for (const TextItem& item : laidOut.texts)
            (item.y + item.height > room + kTolerance ? rest.texts : fits.texts).push_back(item);
        for (const LineItem& item : laidOut.lines)
            (std::max(item.y1, item.y2) > room + kTolerance ? rest.lines : fits.lines)
                .push_back(item);
        fits.rects = laidOut.rects;
        fits.pictures = laidOut.pictures;
        m_page.append(std::move(fits), left, m_y);
        m_pageHasBody = true;
        newPage();
        laidOut.clear();
        laidOut.append(std::move(rest), 0, -cut);
        height -= cut;
    }
    m_page.append(std::move(laidOut), left, m_y);
    m_y += height;
    m_pageHasBody = true;
}

} // namespace platform::report
