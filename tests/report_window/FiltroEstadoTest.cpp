#include "WindowFixture.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "report/sql/ConsumoSql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using FiltroEstado = WindowFixture;

TEST_F(FiltroEstado, WhenShownEveryFilterReadsAllAndOnlyStockIsChosen) {
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(window->windowTitle(), "Consumo por Objeto de Custo");
    EXPECT_EQ(window->cxDateEdit1->date(), hoje);
    EXPECT_EQ(window->cxDateEdit2->date(), hoje);
    EXPECT_EQ(window->lcb_Empresa->currentText(), " <Todas>");
    EXPECT_EQ(window->lcb_Empresa->count(), 3) << "the user's two companies after <Todas>";
    for (QLabel* label :
         {window->Label8, window->Label10, window->Label4, window->Label6, window->Label11}) {
        EXPECT_EQ(label->text(), "<Todos>") << label->objectName().toStdString();
        EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
    }
    EXPECT_TRUE(window->ckObjetosFilhos->isChecked());
    EXPECT_FALSE(window->ckObjetosFilhos->isEnabled());
    EXPECT_EQ(window->group_opcao->itemIndex(), 0);
    EXPECT_EQ(window->rgp_Valor->itemIndex(), 0);
    EXPECT_EQ(window->cbFamilia->text(), "Exibir Objeto de Custo");
    EXPECT_EQ(window->cbFamilia->checkState(), Qt::Checked);
    EXPECT_EQ(window->cbMaterial->checkState(), Qt::Checked);
    EXPECT_EQ(window->CbDetalhe->checkState(), Qt::Unchecked);
    EXPECT_TRUE(window->ckEstoque->isChecked());
    EXPECT_FALSE(window->ckMateriais->isChecked());
    EXPECT_FALSE(window->ckServico->isChecked());
    EXPECT_EQ(window->NumEdit2->text(), "0") << "the company change reset the warehouse";
    EXPECT_EQ(window->NumEdit3->text(), "") << "a code field that never held a value";
    EXPECT_TRUE(window->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(window->planoContaUnificado());
    EXPECT_EQ(TextoResumoFamilia, ConsumoSql::relatorio());
    EXPECT_EQ(TextoResumoObjetoCusto, ConsumoSql::relatorioObjetoCusto());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FiltroEstado, ControlsStandWhereTheWindowPutsThemInTabOrder) {
    EXPECT_EQ(window->size(), QSize(525, 575));
    struct Case {
        QWidget* control;
        QRect client; // in the client area, toolbar included
    };
    const Case cases[] = {
        {window->lcb_Empresa, {82, 63, 284, 21}},
        {window->NumEdit3, {82, 110, 80, 21}},
        {window->b_pesquisaGrupo, {165, 134, 21, 21}},
        {window->NumEdit1, {82, 157, 80, 21}},
        {window->SpeedButton1, {165, 179, 21, 21}},
        {window->Memo1, {82, 203, 80, 73}},
        {window->ckObjetosFilhos, {45, 282, 170, 17}},
        {window->group_opcao, {45, 303, 196, 87}},
        {window->group_relatorio, {249, 303, 188, 87}},
        {window->GroupBox1, {45, 392, 392, 42}},
        {window->rgp_Valor, {45, 435, 392, 52}},
        {window->GroupBoxComparacao, {45, 492, 392, 52}},
    };
    for (const Case& c : cases) {
        const QPoint at = c.control->mapTo(window, QPoint(0, 0));
        EXPECT_EQ(QRect(at, c.control->size()), c.client) << c.control->objectName().toStdString();
    }
    EXPECT_EQ(window->cxDateEdit1->mapTo(window, QPoint(0, 0)), QPoint(82, 87));
    EXPECT_EQ(window->cxDateEdit2->mapTo(window, QPoint(0, 0)), QPoint(210, 87));
    EXPECT_EQ(window->cbMaterial->pos(), QPoint(16, 37));
    EXPECT_EQ(window->ckServico->pos(), QPoint(241, 17));
    // Captions end where their fields begin.
    for (QLabel* caption :
         {window->Label12, window->Label1, window->Label7, window->Label5, window->Label2})
        EXPECT_EQ(caption->mapTo(window, QPoint(caption->width(), 0)).x(), 77)
            << caption->objectName().toStdString();
    EXPECT_TRUE(window->Label8->font().bold());
    EXPECT_EQ(window->Label8->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    const QList<QWidget*> order = {window->lcb_Empresa,     window->cxDateEdit1,
                                   window->cxDateEdit2,     window->NumEdit3,
                                   window->NumEdit4,        window->NumEdit1,
                                   window->NumEdit2,        window->Memo1,
                                   window->ckObjetosFilhos, window->group_opcao->button(0)};
    window->lcb_Empresa->setFocus();
    // The disabled "Incluir Objetos Filhos" is skipped.
    for (QWidget* expected : order) {
        if (!expected->isEnabled())
            continue;
        EXPECT_EQ(QApplication::focusWidget(), expected) << expected->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* button : {window->b_pesquisaFamilia, window->b_ObjetoCusto, window->SpeedButton1})
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(FiltroEstado, UnifiedChartOfAccountsIsReadEachTimeTheWindowIsShown) {
    struct Case {
        const char* sql;
        bool unificado;
    };
    const Case cases[] = {
        {"DELETE FROM KORVA.CONFIG_KORVA", false},
        {"INSERT INTO KORVA.CONFIG_KORVA(ID, PLANO_CONTAS_UNIFICADO) VALUES (1, 1)", true},
        {"UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 0", false},
        {"UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 1", true},
        {"UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 2", false},
        {"UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = NULL", false},
    };
    for (const Case& c : cases) {
        exec(c.sql);
        mostra();
        EXPECT_EQ(window->planoContaUnificado(), c.unificado) << c.sql;
    }
}

TEST_F(FiltroEstado, SummaryChoiceRecaptionsTheSecondGroupingAndKeepsItsCheck) {
    window->cbFamilia->click(); // unchecked by the user
    window->group_opcao->button(1)->click();
    EXPECT_EQ(window->cbFamilia->text(), "Exibir Familia");
    EXPECT_FALSE(window->cbFamilia->isChecked());
    window->cbFamilia->click();
    window->group_opcao->button(0)->click();
    EXPECT_EQ(window->cbFamilia->text(), "Exibir Objeto de Custo");
    EXPECT_TRUE(window->cbFamilia->isChecked());
}

TEST_F(FiltroEstado, DetailGraysBothBoxesAndUncheckingItChecksThemAgain) {
    window->cbMaterial->click();
    window->cbFamilia->click();
    ASSERT_FALSE(window->cbMaterial->isChecked());
    window->CbDetalhe->click();
    for (QCheckBox* box : {window->cbFamilia, window->cbMaterial}) {
        EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
        EXPECT_FALSE(box->isEnabled());
    }
    window->CbDetalhe->click();
    for (QCheckBox* box : {window->cbFamilia, window->cbMaterial}) {
        EXPECT_EQ(box->checkState(), Qt::Checked);
        EXPECT_TRUE(box->isEnabled());
        box->click();
        EXPECT_EQ(box->checkState(), Qt::Unchecked) << "two states again for the user";
    }
}

TEST_F(FiltroEstado, LeavingTheCostObjectListDecidesOnIncludingDescendants) {
    digita(window->Memo1, "100");
    EXPECT_TRUE(window->ckObjetosFilhos->isEnabled());
    EXPECT_FALSE(window->Label11->isVisible());
    window->ckObjetosFilhos->click();
    ASSERT_FALSE(window->ckObjetosFilhos->isChecked());

    window->Memo1->setPlainText("\n \n");
    digita(window->Memo1, "");
    EXPECT_TRUE(window->ckObjetosFilhos->isEnabled()) << "blank lines count as a list";
    EXPECT_FALSE(window->ckObjetosFilhos->isChecked()) << "the user's choice stays";

    window->Memo1->clear();
    digita(window->Memo1, "");
    EXPECT_FALSE(window->ckObjetosFilhos->isEnabled());
    EXPECT_TRUE(window->ckObjetosFilhos->isChecked());
    EXPECT_TRUE(window->Label11->isVisible());
    EXPECT_EQ(window->Label11->text(), "<Todos>");
}

TEST_F(FiltroEstado, EnterInTheCostObjectListMovesOnInsteadOfBreakingTheLine) {
    digita(window->Memo1, "100");
    window->Memo1->setFocus();
    window->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(window->Memo1, Qt::Key_Return);
    EXPECT_EQ(window->Memo1->toPlainText(), "100");
    EXPECT_NE(QApplication::focusWidget(), window->Memo1);
}

// "Comparar com": its dates are the user's only for "Outro período"; the analytic listing
// compares nothing; a comparison period with days of the report's own is refused.
TEST_F(FiltroEstado, TheComparisonChoiceGovernsItsDatesAndRefusesAnOverlap) {
    EXPECT_EQ(window->cbComparar->currentText(), "Sem comparação");
    EXPECT_FALSE(window->cxDateComparacao1->isEnabled());
    window->cbComparar->setCurrentIndex(3);
    EXPECT_TRUE(window->cxDateComparacao1->isEnabled());
    EXPECT_TRUE(window->cxDateComparacao2->isEnabled());
    window->CbDetalhe->setChecked(true);
    EXPECT_FALSE(window->GroupBoxComparacao->isEnabled());
    window->CbDetalhe->setChecked(false);
    EXPECT_TRUE(window->GroupBoxComparacao->isEnabled());

    window->cxDateEdit1->setDate(QDate(2024, 3, 1));
    window->cxDateEdit2->setDate(QDate(2024, 3, 31));
    window->cxDateComparacao1->setDate(QDate(2024, 2, 15));
    window->cxDateComparacao2->setDate(QDate(2024, 3, 1));
    window->findChild<QToolButton*>("B_Visualiza")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), "O período de comparação (15/02/2024 a 01/03/2024) tem dias em "
                                "comum com o período do relatório (01/03/2024 a 31/03/2024)!");
}
