#include "report/FiltroPesquisas.h"

#include "WindowFixture.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

using FiltroPesquisasJanela = WindowFixture;

namespace {
QString envolvido(const QString& sql) {
    return QStringList{"SELECT * FROM (", sql, ")", "/* Clausula WHERE */",
                       "/* Clausula ORDER BY */"}
        .join('\n');
}
} // namespace

TEST_F(FiltroPesquisasJanela, FamilyLookupOffersAllFirstAndItsPickIsDescribed) {
    respondePesquisa("1");
    pesquisa(window->b_pesquisaFamilia);
    EXPECT_EQ(dialogo, "lookup::TF_PesquisaGlobal5");
    EXPECT_EQ(sqlPesquisa, envolvido(FiltroPesquisas::familia()));
    EXPECT_EQ(codigosOferecidos, QStringList({"0", "1", "2"}));
    EXPECT_EQ(descricoesOferecidas.value(0), "<Todos>");
    EXPECT_EQ(window->NumEdit3->Value(), 1);
    EXPECT_EQ(window->Label8->text(), "Ferragens");
    EXPECT_TRUE(window->NumEdit3->hasFocus());

    respondePesquisa("0");
    pesquisa(window->b_pesquisaFamilia);
    EXPECT_EQ(window->NumEdit3->text(), "0");
    EXPECT_EQ(window->Label8->text(), "<Todos>");

    respondePesquisa(); // cancelled: nothing changes
    pesquisa(window->b_pesquisaFamilia);
    EXPECT_EQ(window->NumEdit3->text(), "0");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FiltroPesquisasJanela, GroupLookupFollowsTheChosenFamily) {
    respondePesquisa("0");
    pesquisa(window->b_pesquisaGrupo);
    EXPECT_EQ(sqlPesquisa, envolvido(FiltroPesquisas::grupo(0)));
    EXPECT_EQ(codigosOferecidos, QStringList({"0", "5"})) << "no family: family 0's groups only";
    EXPECT_EQ(window->NumEdit4->text(), "0");
    EXPECT_EQ(window->Label10->text(), "<Todos>");

    digita(window->NumEdit3, "1");
    respondePesquisa("2");
    pesquisa(window->b_pesquisaGrupo);
    EXPECT_EQ(codigosOferecidos, QStringList({"0", "1", "2"}));
    EXPECT_EQ(window->Label10->text(), "Porcas");
    EXPECT_TRUE(window->NumEdit4->hasFocus());
}

TEST_F(FiltroPesquisasJanela, MaterialLookupNarrowsToFamilyAndGroup) {
    digita(window->NumEdit3, "1");
    digita(window->NumEdit4, "2");
    respondePesquisa("11");
    pesquisa(window->b_pesquisaMaterial);
    EXPECT_EQ(codigosOferecidos, QStringList({"11"}));
    EXPECT_EQ(window->NumEdit1->Value(), 11);
    EXPECT_EQ(window->Label4->text(), "Porca M8");
    EXPECT_EQ(window->NumEdit4->Value(), 2) << "a pick clears nothing else";
}

TEST_F(FiltroPesquisasJanela, PickingACostObjectAppendsItsCodeAsALine) {
    respondePesquisa("100");
    pesquisa(window->b_ObjetoCusto);
    EXPECT_EQ(codigosOferecidos, QStringList({"100", "200"})) << "only the user's cost objects";
    respondePesquisa("100");
    pesquisa(window->b_ObjetoCusto);
    EXPECT_EQ(window->Memo1->toPlainText(), "100\n100");
    respondePesquisa("200");
    pesquisa(window->b_ObjetoCusto);
    EXPECT_EQ(window->Memo1->toPlainText(), "100\n100\n200");
    EXPECT_TRUE(window->Memo1->hasFocus());
}

TEST_F(FiltroPesquisasJanela, WarehouseOfTheOnlyActiveOneIsChosenAsTheDialogOpens) {
    window->lcb_Empresa->setKeyValue(2);
    // A dialog that should have closed by itself is closed here, so a fault fails, not hangs.
    QTimer::singleShot(3000, window, [] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            modal->reject();
    });
    pesquisa(window->SpeedButton1);
    EXPECT_EQ(window->NumEdit2->Value(), 3);
    EXPECT_EQ(window->Label6->text(), "Filial");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(FiltroPesquisasJanela, F3OpensTheLookupOfItsRowWhateverShiftOrCtrl) {
    struct Row {
        QWidget* field;
        const char* dialog;
        const char* table;
    };
    const Row rows[] = {
        {window->NumEdit3, "lookup::TF_PesquisaGlobal5", "korva_mat.familia"},
        {window->NumEdit4, "lookup::TF_PesquisaGlobal5", "korva_mat.grupo"},
        {window->NumEdit1, "lookup::TF_PesquisaGlobal5", "KORVA_MAT.MATERIAL"},
        {window->NumEdit2, "lookup::TF_PesquisaGlobal5Report", "KORVA_MAT.ALMOXARIFADO"},
        {window->Memo1, "lookup::TF_PesquisaGlobal5", "korva_ger.objeto_custo"},
    };
    for (const Row& row : rows) {
        for (Qt::KeyboardModifiers shift :
             {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
            dialogo.clear();
            sqlPesquisa.clear();
            respondePesquisa();
            row.field->setFocus();
            QTest::keyClick(row.field, Qt::Key_F3, shift);
            EXPECT_EQ(dialogo, row.dialog) << row.field->objectName().toStdString();
            EXPECT_TRUE(sqlPesquisa.contains(row.table))
                << row.field->objectName().toStdString() << sqlPesquisa.toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
