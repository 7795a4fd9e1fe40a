#pragma once

#include "C_PesquisaGlobal5.h"
#include "ComponentesPesquisa.h"
#include "platform/db/Variant.h"

#include <QDialog>

class QFrame;
class QToolButton;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace platform::ui {
class GridView;
}

namespace lookup {

// The older single-pick list: its operators start with "Contendo", a search only shows the rows
// (one hit is not accepted by itself) and ROWID is shown like any column.
class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QObject* owner = nullptr);

    // The ResultField-th column (from 1) of the accepted row; Null on cancel or an empty grid.
    platform::db::Variant Open(const QString& SQL, int ResultField, int DefaultField,
                               int DefaultOperator, pgStyle Style);

    // Its operators, in list order.
    static QStringList operadores();

    platform::db::Query* query() const { return Query; }

    void B_OKClick() { done(QDialog::Accepted); }
    void B_CancelaClick() { done(QDialog::Rejected); }
    void DBGrid1DblClick() { B_OKClick(); }
    void DBGrid1KeyDown(QKeyEvent* event);
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    void Pesquisar1Click() { B_PesquisaClick(); }
    void Localizar1Click();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaComponentes();
    void ligaEventos();

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    QToolButton* B_Pesquisa;
    CamposBusca m_busca;
    platform::ui::GridView* DBGrid1;
    platform::db::DataSource* DataSource1;
    platform::db::Query* Query;
    MenuPrincipal m_menu;
    MenuBusca m_menuBusca;
};

} // namespace lookup

// The shared pick list F_PesquisaGlobal2: created at load, freed by LibExit.
extern lookup::TF_PesquisaGlobal2* F_PesquisaGlobal2;
