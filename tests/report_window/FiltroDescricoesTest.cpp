#include "WindowFixture.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QFile>
#include <QTemporaryDir>

using FiltroDescricoes = WindowFixture;

TEST_F(FiltroDescricoes, TypedCodesAreDescribedWhenTheFieldIsLeft) {
    struct Step {
        TNumEdit* TF_RConsumoObjetoCusto::*field;
        const char* typed;
        QLabel* TF_RConsumoObjetoCusto::*label;
        const char* shown;
    };
    using W = TF_RConsumoObjetoCusto;
    const Step steps[] = {
        // Families and groups keep the last valid name for a code that does not exist.
        {&W::NumEdit3, "1", &W::Label8, "Ferragens"},
        {&W::NumEdit3, "99", &W::Label8, "Ferragens"},
        {&W::NumEdit3, "0", &W::Label8, "<Todos>"},
        {&W::NumEdit3, "2", &W::Label8, "Elétricos"},
        {&W::NumEdit3, "", &W::Label8, "<Todos>"},
        // A group is described within the chosen family (none now: family 0).
        {&W::NumEdit4, "5", &W::Label10, "Sem família"},
        {&W::NumEdit3, "1", &W::Label8, "Ferragens"},
        {&W::NumEdit4, "2", &W::Label10, "Porcas"},
        {&W::NumEdit4, "5", &W::Label10, "Porcas"},
        {&W::NumEdit4, "", &W::Label10, "<Todos>"},
        // Materials and warehouses empty their label for a code that does not exist.
        {&W::NumEdit1, "10", &W::Label4, "Parafuso sextavado"},
        {&W::NumEdit1, "99", &W::Label4, ""},
        {&W::NumEdit1, "0", &W::Label4, "<Todos>"},
        {&W::NumEdit1, "-10", &W::Label4, ""},
        {&W::NumEdit2, "1", &W::Label6, "Central"},
        {&W::NumEdit2, "4", &W::Label6, ""}, // a company the user may not see
        {&W::NumEdit2, "5", &W::Label6, "Desativado"},
        {&W::NumEdit2, "", &W::Label6, "<Todos>"},
    };
    for (const Step& step : steps) {
        digita(window->*step.field, QString::fromUtf8(step.typed));
        EXPECT_EQ((window->*step.label)->text(), QString::fromUtf8(step.shown))
            << (window->*step.field)->objectName().toStdString() << " = " << step.typed;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(FiltroDescricoes, PastedTextReadsAsItsDigits) {
    window->NumEdit1->setFocus();
    window->NumEdit1->setText("cód. 1a0");
    QTest::keyClick(window->NumEdit1, Qt::Key_Tab);
    EXPECT_EQ(window->Label4->text(), "Parafuso sextavado");
}

TEST_F(FiltroDescricoes, ChoosingAnotherCompanyPutsTheWarehouseBackToAll) {
    digita(window->NumEdit2, "1");
    ASSERT_EQ(window->Label6->text(), "Central");
    window->lcb_Empresa->setFocus();
    QTest::keyClick(window->lcb_Empresa, Qt::Key_Down);
    EXPECT_EQ(window->lcb_Empresa->keyValue().toInt(), 1);
    EXPECT_EQ(window->NumEdit2->Value(), 0);
    EXPECT_EQ(window->Label6->text(), "<Todos>");

    // The warehouse is now described within the chosen company only.
    digita(window->NumEdit2, "3");
    EXPECT_EQ(window->Label6->text(), "");
    digita(window->NumEdit2, "2");
    EXPECT_EQ(window->Label6->text(), "Obras");
    window->lcb_Empresa->setFocus();
    QTest::keyClick(window->lcb_Empresa, Qt::Key_Down);
    EXPECT_EQ(window->lcb_Empresa->keyValue().toInt(), 2);
    EXPECT_EQ(window->NumEdit2->text(), "0");
    EXPECT_EQ(window->Label6->text(), "<Todos>");
    EXPECT_EQ(window->q_Empresa->recNo(), 2) << "the company list follows the combo";
}

TEST_F(FiltroDescricoes, ServerErrorGoesToTheErrorRouteAndTheWindowStaysUsable) {
    digita(window->NumEdit2, "1");
    server::TestServer::setFailure(handle, QStringLiteral("KORVA.PERMISSAO_EMPRESA"),
                                   QStringLiteral("ORA-20001: falha simulada"));
    digita(window->NumEdit2, "2");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("falha simulada")) << errors[0].toStdString();
    EXPECT_EQ(window->NumEdit2->Value(), 2) << "the typed code stays";
    EXPECT_EQ(window->Label6->text(), "Central") << "nothing was described";

    server::TestServer::setFailure(handle, QStringLiteral("KORVA.PERMISSAO_EMPRESA"), QString());
    digita(window->NumEdit2, "2");
    EXPECT_EQ(window->Label6->text(), "Obras");
    EXPECT_EQ(errors.size(), 1);
}

// The menu's items run through the toolbar's guard: the field being typed is left (and
// described) before the run reads it. The window's fixture has no movement, so both runs end
// with the message that nothing was found.
TEST_F(FiltroDescricoes, MenuItemsTakeTheFocusOffTheFieldAsTheToolbarButtonsDo) {
    const auto tecla = [this](const char* codigo, Qt::Key atalho) {
        window->NumEdit1->setFocus();
        window->NumEdit1->selectAll();
        QTest::keyClicks(window->NumEdit1, codigo);
        QTest::keyClick(window, atalho, Qt::ControlModifier);
    };
    tecla("11", Qt::Key_L); // Visualiza1
    EXPECT_EQ(window->Label4->text(), "Porca M8");
    QTemporaryDir pasta;
    qputenv("KORVA_PRINT_TO_FILE", QFile::encodeName(pasta.filePath("r.pdf")));
    tecla("10", Qt::Key_P); // Imprime1
    qunsetenv("KORVA_PRINT_TO_FILE");
    EXPECT_EQ(window->Label4->text(), "Parafuso sextavado");
    EXPECT_EQ(messages, QStringList(2, "Nenhum consumo encontrado para os filtros informados."));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
