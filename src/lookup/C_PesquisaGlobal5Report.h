#pragma once

#include "C_PesquisaGlobal5.h"
#include "ComponentesPesquisa.h"
#include "platform/db/Variant.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QToolButton;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace lookup {

// Settings of one call of the multi-select list; back at these defaults after every call.
struct TParametrosPesquisa {
    QString Sql;
    // Multi-select only: 0-based field returned for each ticked row (SEL is field 0).
    int ResultField = 1;
    int DefaultField = 2;
    int DefaultOperator = 3;
    // The status column (1 active, 0 inactive).
    QString nomeCampoAtivo;
    // Not consulted: the search panel is always shown.
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The multi-select list: the search of the single-pick list plus an active/inactive filter, a
// check-box column whose ticks live only in the local copy of the rows, and a list of texts as
// the result.
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QObject* owner = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The chosen texts (the caller owns them), or nothing on cancel or failure.
    std::unique_ptr<QStringList> Open();

    int Tag() const { return m_tag; }
    platform::db::Query* query() const { return Query; }

    void B_OKClick();
    void B_CancelaClick() { done(QDialog::Rejected); }
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    void Pesquisar1Click() { B_LocalizaClick(); }
    void Localizar1Click();
    void Word_SearchChange();
    void B_LocalizaClick();
    void chkAtivosClick() { B_LocalizaClick(); }
    void chkInativosClick() { B_LocalizaClick(); }
    void cxGrid1DBTableView1DblClick();
    std::optional<platform::ui::CellColors> cxGrid1DBTableView1CustomDrawCell(int row, int column,
                                                                              bool selected) const;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void FormShow();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The search of B_Localiza; a single hit closes the dialog with OK when aceitaUmaLinha.
    void pesquisa(bool aceitaUmaLinha);
    void criaComponentes();
    QWidget* criaPainelBusca();
    void ligaEventos();
    void InicializaParametros();
    void AbreConsultaBase();
    std::unique_ptr<QStringList> abreDialogo();
    void preparaColunas();
    bool filtroAtivo() const;
    void marcaLinhas(const std::function<int(const platform::db::Variant&)>& novoValor);
    std::unique_ptr<QStringList> resultado();

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    CamposBusca m_busca;
    QFrame* cxGrid1;
    platform::ui::GridView* cxGrid1DBTableView1;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    platform::db::DataSource* DataSource1;
    platform::db::Query* Query;
    MenuPrincipal m_menu;
    MenuBusca m_menuBusca;
    int m_tag = 0;
    QString m_campoAtivo;
    bool m_exibindo = false;
    bool m_aceitoAoExibir = false;
};

} // namespace lookup

// The shared multi-select dialog of the report: created at load; LibExit leaves it to the
// application object, which destroys it at unload.
extern lookup::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
