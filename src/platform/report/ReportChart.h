#pragma once

#include "GroupTotals.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace platform::report {

class Band;
class ParetoChartView;
class Report;
class ReportPages;
struct RenderContext;

// The Pareto chart of a report beside its page (Report::chart): it adds up the keys
// as the pages are generated and draws them once the report is complete. Shown before that, it
// has the rest generated, with the pages' progress and Esc; a report without a
// chart shows why there is none. A click on a bar shows the first page of its keys; a
// double-click is signalled with the bar's key (none for "Outros").
class ReportChart : public QWidget {
    Q_OBJECT
public:
    explicit ReportChart(ReportPages& pages, QWidget* parent = nullptr);
    ~ReportChart() override;

    // Whether the report has a chart.
    bool isAvailable() const;
    ParetoChartView* view() const { return m_view; }
    // What the tab says instead of a chart ("" while it shows one).
    QString message() const;

signals:
    void barDoubleClicked(const QString& key, const QString& label);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void restart();
    void bandPrinted(const Band& band, const RenderContext& context);
    void pageGenerated();
    void completeReport();
    void fill();
    void say(const QString& text, bool offerButton);

    QPointer<ReportPages> m_pages;
    std::unique_ptr<GroupTotals> m_totals;
    bool m_filled = false;
    QStackedLayout* m_stack;
    QWidget* m_notice;
    QLabel* m_text;
    QPushButton* m_generate;
    ParetoChartView* m_view;
};

} // namespace platform::report
