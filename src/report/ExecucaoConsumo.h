#pragma once

#include <QString>
#include <QStringList>

class TF_RConsumoObjetoCusto;
struct FiltroRelatorio;
struct SelecaoLayout;

namespace platform::db {
class Query;
} // namespace platform::db

namespace platform::report {
class Report;
} // namespace platform::report

// The steps of a run of the report window, from a filter read from it: the statement loaded,
// the cost objects staged, the parameters bound, the headers captioned, the query opened and the
// file described. Refusals show their message over the window and end the run with SilentAbort.
class ExecucaoConsumo {
public:
    explicit ExecucaoConsumo(TF_RConsumoObjetoCusto& daJanela) : janela(daJanela) {}

    // What a run prepared: the layout to print or preview, and the query of its summary (none
    // for the analytic listing).
    struct Preparado {
        platform::report::Report* layout;
        platform::db::Query* resumo;
    };
    Preparado prepara(const FiltroRelatorio& filtro);
    // The company list back on the run's company, for the company line of every header.
    void posicionaEmpresa(double codigoEmpresa);
    // Leaves no query of the run open.
    void fecha();

private:
    struct ObjetosCusto {
        bool todos = true;
        // The codes accepted; a single one is shown with its description.
        QStringList codigos;
        QString descricao;
    };
    void carregaTextos(const FiltroRelatorio& filtro);
    ObjetosCusto preparaObjetosCusto(const FiltroRelatorio& filtro);
    void legendasFiltros(const FiltroRelatorio& filtro);
    void vinculaParametros(platform::db::Query& consulta, const FiltroRelatorio& filtro,
                           const SelecaoLayout& escolha, const ObjetosCusto& objetos);
    void legendaObjetos(platform::report::Report& layout, const FiltroRelatorio& filtro,
                        const ObjetosCusto& objetos);
    void abreConsulta(platform::db::Query& consulta);
    platform::report::Report& preparaConsulta(const FiltroRelatorio& filtro,
                                              const SelecaoLayout& escolha,
                                              const ObjetosCusto& objetos);
    // The comparison with another period.
    platform::report::Report& preparaComparacao(const FiltroRelatorio& filtro,
                                                const SelecaoLayout& escolha,
                                                const ObjetosCusto& objetos);
    // Month by month: "Mês a mês" in "Comparar com", of values or of quantities and values.
    platform::report::Report& preparaMensal(const FiltroRelatorio& filtro,
                                            const SelecaoLayout& escolha,
                                            const ObjetosCusto& objetos);
    void legendasMensais(platform::report::Report& mensal, const SelecaoLayout& escolha,
                         const QStringList& meses, bool quantidades, const QString& incompletos);
    void informaDocumento(platform::report::Report& layout, const FiltroRelatorio& filtro,
                          const ObjetosCusto& objetos);

    TF_RConsumoObjetoCusto& janela;
};
