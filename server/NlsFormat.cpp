#include "NlsFormat.h"

#include "platform/db/Variant.h"

#include <QDateTime>
#include <QLocale>

namespace server {

std::optional<double> parseNumber(const QString& text) {
    QString plain = text.trimmed();
    if (plain.contains(QLatin1Char(','))) {
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseDate(const QString& text) {
    const QString plain = text.trimmed();
    for (const char* format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy",
                               "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(plain, QString::fromLatin1(format));
        if (parsed.isValid())
            return platform::db::daysFromDateTime(parsed);
    }
    return std::nullopt;
}

} // namespace server
