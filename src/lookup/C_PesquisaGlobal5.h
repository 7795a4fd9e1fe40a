#pragma once

#include "ClausulaPesquisa.h"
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

// Search mode of a pick list.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The single-pick list: shows the rows of any SELECT on "Data_Base", narrows them with one search
// condition, sorts them by a clicked title and returns one column of the accepted row.
class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QObject* owner = nullptr);

    // The ResultField-th column (from 1) of the accepted row; Null on cancel or an empty grid.
    platform::db::Variant Open(const QString& SQL, int ResultField, int DefaultField,
                               int DefaultOperator, pgStyle Style,
                               const QString& OrderField = QString());

    // The comparison for an operator of ComboBox2 and the string bound to its parameter.
    static Comparacao Predicado(const QString& operador, const QString& valor);

    int Tag() const { return m_tag; }
    platform::db::Query* query() const { return Query; }

    void B_OKClick() { done(QDialog::Accepted); }
    void B_CancelaClick() { done(QDialog::Rejected); }
    void DBGrid1DblClick() { B_OKClick(); }
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    void Pesquisar1Click() { B_LocalizaClick(); }
    void Localizar1Click();
    void B_LocalizaClick();
    void Word_SearchChange();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaComponentes();
    void ligaEventos();

    QFrame* Panel_ToolBar;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QFrame* Panel1;
    CamposBusca m_busca;
    platform::ui::GridView* DBGrid1;
    platform::db::DataSource* DataSource1;
    platform::db::Query* Query;
    MenuPrincipal m_menu;
    MenuBusca m_menuBusca;
    int m_tag = 0;
};

} // namespace lookup

// The shared single-pick dialog of the report: created at load, freed by LibExit.
extern lookup::TF_PesquisaGlobal5* F_PesquisaGlobal5;
