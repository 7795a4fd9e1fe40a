#include "PrintPaper.h"

#include <QSizeF>

namespace platform::report {

const std::vector<PrintPaper::Named>& PrintPaper::all() {
    static const std::vector<Named> papers{
        {QStringLiteral("a4"), QStringLiteral("A4"), QPageSize(QPageSize::A4)},
        {QStringLiteral("carta"), QStringLiteral("Carta"), QPageSize(QPageSize::Letter)},
        // Brazil's ofício is no standard size of Qt's: exact, so that no near size replaces it.
        {QStringLiteral("oficio"), QStringLiteral("Ofício"),
         QPageSize(QSizeF(216.0, 330.0), QPageSize::Millimeter, QStringLiteral("Ofício"),
                   QPageSize::ExactMatch)},
        {QStringLiteral("legal"), QStringLiteral("Legal"), QPageSize(QPageSize::Legal)},
        {QStringLiteral("a5"), QStringLiteral("A5"), QPageSize(QPageSize::A5)},
    };
    return papers;
}

std::optional<PrintPaper::Named> PrintPaper::byKey(const QString& key) {
    for (const Named& paper : all())
        if (paper.key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return paper;
    return std::nullopt;
}

std::optional<PrintPaper::Named> PrintPaper::bySize(const QPageSize& size) {
    const QSizeF wanted = size.size(QPageSize::Millimeter);
    for (const Named& paper : all()) {
        const QSizeF own = paper.size.size(QPageSize::Millimeter);
        if (qAbs(own.width() - wanted.width()) < 1.0 && qAbs(own.height() - wanted.height()) < 1.0)
            return paper;
    }
    return std::nullopt;
}

QPageLayout PrintPaper::sheet(const QPageSize& size, QPageLayout::Orientation orientation) {
    return QPageLayout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
}

} // namespace platform::report
