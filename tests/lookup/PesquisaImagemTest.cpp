#include "LookupFixture.h"
#include "LookupHelpers.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/ui/GridView.h"
#include "platform/ui/ModalDriver.h"

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>

using platform::ui::GridView;

namespace {

// How a pick list looks once open: its picture saved beside the test for a look by eye, its
// tool bar buttons as the base windows' (26 pixels high, navy bold), its columns filling the
// grid's width.
struct Aparencia {
    QStringList alturas;
    int larguraColunas = 0;
    int larguraGrade = 0;
    QList<int> larguras;
};

Aparencia observa(QDialog* dialog, const char* grade, const QString& arquivo) {
    Aparencia aparencia;
    QTest::qWait(50); // lets the grid settle its columns
    for (const char* nome : {"B_OK", "B_Cancela", "B_Localiza"}) {
        auto* botao = child<QToolButton>(dialog, nome);
        aparencia.alturas << QStringLiteral("%1 %2 %3 %4")
                                 .arg(nome)
                                 .arg(botao->height())
                                 .arg(botao->font().bold())
                                 .arg(botao->palette().color(QPalette::ButtonText).name());
    }
    auto* view = child<GridView>(dialog, grade);
    QHeaderView* titulos = view->horizontalHeader();
    for (int i = 0; i < titulos->count(); ++i)
        if (!titulos->isSectionHidden(i)) {
            aparencia.larguras << titulos->sectionSize(i);
            aparencia.larguraColunas += titulos->sectionSize(i);
        }
    aparencia.larguraGrade = view->viewport()->width();
    dialog->grab().save(QDir(QStringLiteral(KORVA_SCREENSHOT_DIR)).filePath(arquivo));
    dialog->reject();
    return aparencia;
}

void confere(const Aparencia& aparencia) {
    for (const QString& botao : aparencia.alturas)
        EXPECT_TRUE(botao.endsWith(" 26 1 #000080")) << botao.toStdString();
    EXPECT_EQ(aparencia.larguraColunas, aparencia.larguraGrade);
}

using PesquisaImagemTest = LookupFixture;

} // namespace

TEST_F(PesquisaImagemTest, SinglePickListLooksLikeTheBaseWindows) {
    lookup::TF_PesquisaGlobal5 dialog;
    Aparencia aparencia;
    platform::ui::onNextModal([&](QWidget*) {
        aparencia = observa(&dialog, "DBGrid1", QStringLiteral("F_PesquisaGlobal5.png"));
    });
    dialog.Open(QStringLiteral("SELECT CODIGO \"Código\", NOME \"Material\" FROM "
                               "KORVA_MAT.ITEM_PESQUISA ORDER BY CODIGO"),
                1, 2, 3, lookup::pgWordSearch, QString());
    confere(aparencia);
}

TEST_F(PesquisaImagemTest, MultiSelectListKeepsItsCheckBoxColumnNarrow) {
    exec("INSERT INTO KORVA_MAT.ALMOXARIFADO VALUES (1, 'Central', 1, 1), (2, 'Obras', 1, 1)");
    lookup::TF_PesquisaGlobal5Report dialog;
    Aparencia aparencia;
    platform::ui::onNextModal([&](QWidget*) {
        aparencia =
            observa(&dialog, "cxGrid1DBTableView1", QStringLiteral("F_PesquisaGlobal5Report.png"));
    });
    dialog.parametrosPesquisa.Sql =
        QStringLiteral("SELECT 0 SEL, CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\" FROM "
                       "KORVA_MAT.ALMOXARIFADO ORDER BY CODIGO_ALMOXARIFADO");
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog.Open();
    confere(aparencia);
    ASSERT_FALSE(aparencia.larguras.isEmpty());
    EXPECT_LE(aparencia.larguras.first(), 41);
}
