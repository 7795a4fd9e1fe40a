#pragma once

#include "forms/C_Single_Form5.h"

#include <QString>

class QToolButton;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace platform::report {
class Pipeline;
class Report;
} // namespace platform::report

namespace platform::ui {
class GridView;
}

// The accounting inconsistencies that the server recorded for a failed online accounting: a
// grid that lists them and a button that prints them, headed by the current company and the
// date. Created, shown and released by the error window.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* owner);

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    platform::db::Query* Q_Inconsistencia;
    platform::db::DataSource* DS_Inconsistencia;
    platform::report::Pipeline* Q_Relatorio;
    platform::report::Report* Relatorio;

    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint();

private:
    void FormCreate();
    void createGrid();

    QWidget* ToolButton1;
    QToolButton* B_Imprime;
    platform::ui::GridView* cxGrid1DBTableView1;
};
