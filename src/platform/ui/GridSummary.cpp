#include "GridSummary.h"

#include "QueryTableModel.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace platform::ui {

QString formatSummary(const QString& format, double value) {
    static const QRegularExpression pattern(QStringLiteral(R"(^(.*?)([#0,]*0)(?:\.([0#]+))?$)"));
    const auto match = pattern.match(format);
    if (!match.hasMatch())
        return format + QLocale().toString(value, 'f', 0);
    const int decimals = static_cast<int>(match.captured(3).size());
    QString number = QLocale().toString(value, 'f', decimals);
    if (!match.captured(2).contains(QLatin1Char(',')))
        number.remove(QLocale().groupSeparator());
    return match.captured(1) + number;
}

std::optional<double> computeSummary(QueryTableModel& model, const GridSummary& summary) {
    db::Query* query = model.query();
    if (!query || !query->active())
        return std::nullopt;
    if (summary.kind == SummaryKind::Count)
        return static_cast<double>(query->recordCount());
    query->fetchAll();
    const int field = model.fieldIndex(summary.column);
    double total = 0;
    std::optional<double> low;
    std::optional<double> high;
    int counted = 0;
    for (int row = 0; field >= 0 && row < query->fetchedCount(); ++row) {
        const db::Variant value = query->value(row, field);
        if (value.isNullOrEmpty())
            continue;
        const double number = value.toDouble();
        total += number;
        low = std::min(low.value_or(number), number);
        high = std::max(high.value_or(number), number);
        ++counted;
    }
    switch (summary.kind) {
    case SummaryKind::Sum:
        return total;
    case SummaryKind::Min:
        return low;
    case SummaryKind::Max:
        return high;
    default:
        return counted ? std::optional(total / counted) : std::nullopt;
    }
}

} // namespace platform::ui
