#include "SystemVariable.h"

#include "DisplayFormat.h"
#include "platform/db/Variant.h"

namespace platform::report {

SystemVariable::SystemVariable(Band* band, Kind kind) : TextElement(band), m_kind(kind) {}

QString SystemVariable::text(const RenderContext& context) const {
    const auto mask = [this](const char* fallback) {
        return m_displayFormat.isEmpty() ? QString::fromLatin1(fallback) : m_displayFormat;
    };
    switch (m_kind) {
    case Kind::PrintDateTime:
        return DisplayFormat::formatDateTime(platform::db::daysFromDateTime(context.printDateTime),
                                             mask("dd/mm/yyyy hh:nn"));
    case Kind::PrintDate:
        return DisplayFormat::formatDateTime(platform::db::daysFromDateTime(context.printDateTime),
                                             mask("dd/mm/yyyy"));
    case Kind::PageNumber:
        return QString::number(context.pageNumber);
    case Kind::PageCount:
        return context.pageCount > 0 ? QString::number(context.pageCount) : QString();
    case Kind::PageSetDesc:
        if (context.pageCount > 0)
            return QStringLiteral("Página %1 de %2").arg(context.pageNumber).arg(context.pageCount);
        return QStringLiteral("Página %1").arg(context.pageNumber);
    }
    return {};
}

bool SystemVariable::isFigure(const RenderContext&) const {
    return true;
}

} // namespace platform::report
