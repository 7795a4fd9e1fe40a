#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "RelatorioInconsistencia.h"
#include "forms/EnterAsTab.h"
#include "forms/FormToolBar.h"
#include "forms/ToolBarPictures.h"
#include "platform/db/DataSource.h"
#include "platform/db/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/GridView.h"
#include "routines/DatabaseRoutines.h"

#include <QFrame>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ui::GridColumn;

namespace {
QString serverDate() {
    return platform::db::dateTimeFromDays(DataHoraServidor()).toString(platform::db::dateFormat());
}

GridColumn column(const char* field, const char* caption, int width) {
    GridColumn column;
    column.fieldName = QString::fromLatin1(field);
    column.name = QStringLiteral("cxGrid1DBTableView1") + column.fieldName;
    column.caption = QString::fromUtf8(caption);
    column.width = width;
    column.headerAlignment = Qt::AlignCenter;
    return column;
}
} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* owner)
    : TF_Single_Form5(owner), Q_Inconsistencia(new platform::db::Query(this)),
      DS_Inconsistencia(new platform::db::DataSource(this)),
      Q_Relatorio(new platform::report::Pipeline(this, Q_Inconsistencia)),
      Relatorio(new platform::report::Report(this)),
      ToolButton1(Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8)),
      B_Imprime(Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"),
                                         forms::pictureImprime())),
      cxGrid1DBTableView1(new platform::ui::GridView) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setClientSize(QSize(885, 560));

    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->addSql(
        QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"));
    Q_Inconsistencia->addSql(QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"));
    Q_Inconsistencia->addSql(QStringLiteral(" order by i.data, i.especie"));
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(Q_Inconsistencia);
    Q_Relatorio->setObjectName(QStringLiteral("Q_Relatorio"));
    Q_Relatorio->setUserName(QStringLiteral("Q_Relatorio"));
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    errors::buildInconsistencyReport(*Relatorio, Q_Relatorio);
    Relatorio->beforePrint = [this](platform::report::Report&) { RelatorioBeforePrint(); };

    createGrid();
    platform::ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                                 [this](bool) { B_ImprimeClick(B_Imprime); });
    Q_Inconsistencia->open();
    FormCreate();
}

void TF_ProcessarContabilizacaoInconsistencia::createGrid() {
    auto* cxGrid1 = new QFrame;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* layout = new QVBoxLayout(cxGrid1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setColumns(
        {column("CODIGO_EMPRESA", "Empresa", 76), column("DATA", "Data", 74),
         column("CHAVE", "Chave", 69), column("ESPECIE", "Espécie", 126),
         column("DOCUMENTO", "Documento", 146), column("DESCRICAO", "Descrição", 0)});
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setFooterSummaries(
        {{0, platform::ui::SummaryKind::Count, QStringLiteral("Total: ,0")}});
    cxGrid1DBTableView1->setDataSource(DS_Inconsistencia);
    // Enter stays in the grid's cells, as in every grid with footer summaries.
    forms::markCellGrid(cxGrid1DBTableView1);
    setClientWidget(cxGrid1);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    const QString from = serverDate();
    sPeriodoContabil = from + QStringLiteral(" a ") + serverDate();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint() {
    if (auto* empresa =
            Relatorio->findChild<platform::report::Label*>(QStringLiteral("pplbEmpresa")))
        empresa->setCaption(sEmpresaContabil);
    if (auto* periodo =
            Relatorio->findChild<platform::report::Label*>(QStringLiteral("pplbPeriodo")))
        periodo->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    Relatorio->setDeviceType(platform::report::Report::DeviceType::Printer);
    Relatorio->print(this);
}
