#pragma once

#include "platform/db/Variant.h"

#include <QDialog>
#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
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

    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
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
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Pesquisar2;
    int ResultField = 1;
    bool WordSearch = true;
    std::vector<platform::db::Variant> Results;
};

} // namespace lookup
