#include "ReportSearch.h"

#include "ReportPages.h"
#include "TextSearch.h"

#include <algorithm>
#include <climits>

namespace platform::report {

ReportSearch::ReportSearch(ReportPages& pages) : QObject(&pages), m_pages(&pages) {
    connect(&pages, &ReportPages::pageChanged, this, [this] { markShownPage(); });
}

bool ReportSearch::find(const QString& text) {
    clear();
    const QString folded = TextSearch::fold(text.trimmed());
    if (folded.isEmpty() || !m_pages->isGenerated())
        return false;
    if (!m_pages->isFinished())
        m_pages->generateUpTo(INT_MAX);
    if (!m_pages->isFinished()) // asked for while a generation runs
        return false;
    m_text = text.trimmed();
    const int pages = m_pages->pageCount();
    for (int number = 1; number <= pages; ++number)
        if (const auto page = m_pages->page(number))
            for (const QRectF& area : TextSearch::find(*page, folded))
                m_matches.push_back({number, area});
    if (m_matches.empty()) {
        setStatus(QStringLiteral("Nenhuma ocorrência de \"%1\" no relatório.").arg(m_text));
        return true;
    }
    const int from = m_pages->currentPage();
    const auto first = std::find_if(m_matches.begin(), m_matches.end(),
                                    [from](const Match& match) { return match.page >= from; });
    show(first == m_matches.end() ? 0 : static_cast<int>(first - m_matches.begin()));
    return true;
}

void ReportSearch::next() {
    if (!m_matches.empty())
        show((m_current + 1) % count());
}

void ReportSearch::previous() {
    if (!m_matches.empty())
        show((m_current + count() - 1) % count());
}

void ReportSearch::clear() {
    m_text.clear();
    m_matches.clear();
    m_current = -1;
    if (m_pages)
        m_pages->setMarks({}, -1);
    setStatus({});
}

void ReportSearch::show(int index) {
    m_current = index;
    const Match& match = m_matches[static_cast<std::size_t>(index)];
    m_pages->gotoPage(match.page);
    markShownPage();
    m_pages->showArea(match.area);
    setStatus(QStringLiteral("%1 de %2").arg(current()).arg(count()));
}

// Every occurrence on the page shown is marked, the current one more strongly.
void ReportSearch::markShownPage() {
    std::vector<QRectF> areas;
    int currentArea = -1;
    const int shown = m_pages->currentPage();
    for (std::size_t i = 0; i < m_matches.size(); ++i) {
        if (m_matches[i].page != shown)
            continue;
        if (static_cast<int>(i) == m_current)
            currentArea = static_cast<int>(areas.size());
        areas.push_back(m_matches[i].area);
    }
    m_pages->setMarks(std::move(areas), currentArea);
}

void ReportSearch::setStatus(const QString& status) {
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

} // namespace platform::report
