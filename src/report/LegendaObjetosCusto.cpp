#include "LegendaObjetosCusto.h"

#include "platform/report/FontRegistry.h"
#include "platform/report/Label.h"

using platform::report::FontRegistry;

namespace {
QString legenda(const QStringList& codigos, qsizetype mostrados) {
    QString texto = codigos.mid(0, mostrados).join(QStringLiteral(" - "));
    if (mostrados < codigos.size())
        texto += QStringLiteral(" … e mais %1").arg(codigos.size() - mostrados);
    return texto;
}
} // namespace

QString legendaObjetosCusto(const QStringList& codigos, const platform::report::Label& rotulo) {
    for (qsizetype mostrados = codigos.size(); mostrados > 1; --mostrados) {
        const QString texto = legenda(codigos, mostrados);
        if (FontRegistry::textWidth(rotulo.fontId(), texto) <= rotulo.width())
            return texto;
    }
    return legenda(codigos, 1);
}
