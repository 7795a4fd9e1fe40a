#pragma once

#include "ExactSum.h"

#include <QHash>
#include <QString>
#include <vector>

namespace platform::report {

class Band;
class Report;
struct RenderContext;

// One key of a report's chart: what its rows add up to and where it starts.
struct GroupTotal {
    QString key;
    QString label;
    double value = 0;
    int page = 0;                    // the page its first detail line printed on
    std::vector<double> series = {}; // Report::ChartSpec::series, in its order
};

// Adds up a report's chart value per key while the report prints (Report::chart): fed with
// each printed band, it reads the detail lines' fields from the report's pipeline. Empty when
// the report has no chart.
class GroupTotals {
public:
    explicit GroupTotals(const Report& report);

    void clear();
    void bandPrinted(const Band& band, const RenderContext& context);
    // The keys in the order they first printed.
    std::vector<GroupTotal> totals() const;

private:
    struct Entry {
        QString key;
        QString label;
        ExactSum sum;
        int page = 0;
        std::vector<ExactSum> series;
    };

    void findFields();

    const Report& m_report;
    bool m_fieldsFound = false;
    int m_keyField = -1;
    int m_labelField = -1;
    int m_valueField = -1;
    std::vector<int> m_seriesFields; // -1 for a field the pipeline lacks: summed as zero
    std::vector<Entry> m_entries;
    QHash<QString, std::size_t> m_index;
};

} // namespace platform::report
