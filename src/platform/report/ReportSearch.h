#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <vector>

namespace platform::report {

class ReportPages;

// Text search in a report's pages: finds every occurrence across all pages (generating the
// pages not yet generated, with their progress and cancel), steps through them page by
// page, and marks those of the page shown. Only where each one lies is kept, never the pages.
class ReportSearch : public QObject {
    Q_OBJECT
public:
    explicit ReportSearch(ReportPages& pages);

    // Searches from the start; false when nothing was searched (empty text, or no pages).
    // Shows the first occurrence from the current page on. A cancelled generation throws
    // SilentAbort.
    bool find(const QString& text);
    void next();
    void previous();
    void clear();

    QString text() const { return m_text; }
    int count() const { return static_cast<int>(m_matches.size()); }
    // The occurrence shown, from 1; 0 when none.
    int current() const { return m_current + 1; }
    // "3 de 17", or a sentence saying that nothing was found.
    QString status() const { return m_status; }

signals:
    void statusChanged(const QString& status);

private:
    struct Match {
        int page;
        QRectF area;
    };

    void show(int index);
    void markShownPage();
    void setStatus(const QString& status);

    QPointer<ReportPages> m_pages;
    QString m_text;
    std::vector<Match> m_matches;
    int m_current = -1;
    QString m_status;
};

} // namespace platform::report
