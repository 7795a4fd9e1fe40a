#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

class TF_Preview;
class TF_RConsumoObjetoCusto;

namespace platform::db {
class Query;
} // namespace platform::db

namespace platform::report {
class Report;
} // namespace platform::report

// The listing of the movements behind a line of the summary being previewed (or any group of
// it, such as a bar of a chart): the same period, company, filters, items and valuation,
// restricted to the line's keys (ChavesLinha), in a preview of its own over the first one. Its
// query and layouts are children of the window, named as it names its own.
class LancamentosConsumo {
public:
    // The summary a run shows, whose lines open their movements.
    struct Resumo {
        platform::db::Query* consulta;
        platform::report::Report* layout;
        bool familiaPrimeiro;
        // The run's period; a line opens its movements of it.
        std::pair<QDate, QDate> periodo;
        // A comparison's other period, whose movements a line opens with Shift.
        std::optional<std::pair<QDate, QDate>> comparado = std::nullopt;
    };

    explicit LancamentosConsumo(TF_RConsumoObjetoCusto& daJanela);

    // The summary whose preview opens next; forgotten once it has closed.
    void exibe(const Resumo& resumo) { resumoExibido = resumo; }
    void esquece() { resumoExibido.reset(); }
    bool exibindo() const { return resumoExibido.has_value(); }

    // Double click or Enter on a line of the summary's preview, or on a bar of its chart, opens
    // its movements through the window's handler.
    void ofereceLinhas(TF_Preview& preview);
    // Outside a previewed summary it does nothing.
    void abre(const QVariantMap& chaves);

private:
    // The period's dates bound in place of the summary's own.
    void consulta(const Resumo& resumo, const QVariantMap& chaves,
                  const std::pair<QDate, QDate>& periodo);
    void legendas(platform::report::Report& lista, const Resumo& resumo, const QVariantMap& chaves,
                  const QString& descricao);
    QString aviso(const Resumo& resumo) const;

    TF_RConsumoObjetoCusto& janela;
    platform::db::Query* Q_Lancamentos;
    platform::report::Report* ppReport_FLancamentos;
    platform::report::Report* ppReport_OLancamentos;
    std::optional<Resumo> resumoExibido;
};
