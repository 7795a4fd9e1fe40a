#pragma once

#include "ComponentesPesquisa.h"
#include "platform/db/Variant.h"

#include <QDialog>
#include <vector>

class QFrame;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace platform::ui {
class GridView;
}

namespace lookup {

// The oldest pick list: the caller writes its own statement into query(), with a parameter
// WordSearch where the search value belongs; a title click alternates the sort direction.
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QObject* owner = nullptr);

    // Field ResultField (from 1) of the accepted row, every field of it kept in Results; Null on
    // cancel.
    platform::db::Variant Open();
    // Field index (from 1) of the last accepted row; Null outside the row.
    platform::db::Variant GetResults(int index) const;

    platform::db::Query* query() const { return Query; }
    void setResultField(int field) { ResultField = field; }
    void setWordSearch(bool on) { WordSearch = on; }
    const std::vector<platform::db::Variant>& results() const { return Results; }

    void B_OKClick() { done(QDialog::Accepted); }
    void B_CancelaClick() { done(QDialog::Rejected); }
    void DBGrid1DblClick() { B_OKClick(); }
    void OK1Click() { B_OKClick(); }
    void Cancela1Click() { B_CancelaClick(); }
    void Pesquisar1Click() { B_PesquisaClick(); }
    void Pesquisar2Click();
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
    void bindWordSearch();

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QFrame* Panel1;
    QLineEdit* Word_Search;
    QToolButton* B_Pesquisa;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    platform::ui::GridView* DBGrid1;
    platform::db::DataSource* DataSource1;
    platform::db::Query* Query;
    MenuPrincipal m_menu;
    MenuBusca m_menuBusca;
    int ResultField = 1;
    bool WordSearch = true;
    std::vector<platform::db::Variant> Results;
};

} // namespace lookup

// The shared pick list F_PesquisaGlobal: created at load, freed by LibExit.
extern lookup::TF_PesquisaGlobal* F_PesquisaGlobal;
