#include "RunFixture.h"
#include "platform/report/Image.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "server/Session.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QTest>
#include <algorithm>

using platform::report::Report;
using RunCabecalho = RunFixture;

namespace {
QStringList legendas(const QList<Report*>& layouts,
                     platform::report::Label* ConsumoLayouts::RunTimeComponents::*rotulo) {
    QStringList textos;
    for (const Report* layout : layouts)
        textos << (ConsumoLayouts::runTimeComponents(*layout).*rotulo)->caption();
    return textos;
}

QStringList vezes(const QString& texto) {
    return QStringList(10, texto);
}
} // namespace

// Valuation and item kinds on all ten layouts, whichever prints.
TEST_F(RunCabecalho, ValuationAndItemKindsAreCaptionedOnEveryLayout) {
    struct Caso {
        int valor;
        bool estoque, materiais, servico;
        const char* valorizacao;
        const char* itens;
    };
    const Caso casos[] = {
        {0, true, false, false, "Custo médio", "Estoque"},
        {1, true, true, false, "Última compra", "Estoque/Aplicação Direta"},
        {0, true, false, true, "Custo médio", "Estoque/Aplicação Direta"},
        {1, false, true, true, "Última compra", "Aplicação Direta"},
        {0, false, false, true, "Custo médio", "Aplicação Direta"},
    };
    using C = ConsumoLayouts::RunTimeComponents;
    const QList<Report*> layouts = window->layouts->layouts();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.itens);
        window->rgp_Valor->setItemIndex(c.valor);
        window->ckEstoque->setChecked(c.estoque);
        window->ckMateriais->setChecked(c.materiais);
        window->ckServico->setChecked(c.servico);
        imprime();
        EXPECT_EQ(legendas(layouts, &C::valorUnitario), vezes(QString::fromUtf8(c.valorizacao)));
        EXPECT_EQ(legendas(layouts, &C::materiais), vezes(QString::fromUtf8(c.itens)));
    }
    // The fixture has no direct application: those two runs find nothing to print.
    EXPECT_EQ(messages, QStringList(2, "Nenhum consumo encontrado para os filtros informados."));
}

// A code field never touched is empty between the parentheses; one set back to 0 shows 0.
TEST_F(RunCabecalho, FilterCaptionsUseTheFieldsTextAsItStands) {
    using C = ConsumoLayouts::RunTimeComponents;
    const QList<Report*> layouts = window->layouts->layouts();
    ASSERT_TRUE(imprime());
    EXPECT_EQ(legendas(layouts, &C::familia), vezes("() - <Todos>"));
    EXPECT_EQ(legendas(layouts, &C::grupo), vezes("() - <Todos>"));
    EXPECT_EQ(legendas(layouts, &C::material), vezes("() - <Todos>"));

    digita(window->NumEdit3, "1");
    digita(window->NumEdit1, "10");
    ASSERT_TRUE(imprime());
    EXPECT_EQ(legendas(layouts, &C::familia), vezes("(1) - Ferragens"));
    EXPECT_EQ(legendas(layouts, &C::material), vezes("(10) - Parafuso sextavado"));

    digita(window->NumEdit3, "0");
    ASSERT_TRUE(imprime());
    EXPECT_EQ(legendas(layouts, &C::familia), vezes("(0) - <Todos>"));
}

// Ctrl+L runs the menu's view item through the same guard as the toolbar: the family typed
// but not yet left is described in the header of the data it filters.
TEST_F(RunCabecalho, TheViewShortcutDescribesTheFieldBeingTyped) {
    window->NumEdit3->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(window->NumEdit3, "1");
    const QStringList texto =
        visualizaPor([this] { QTest::keyClick(window->NumEdit3, Qt::Key_L, Qt::ControlModifier); });
    EXPECT_EQ(previews, 1);
    const auto familia = std::find_if(texto.begin(), texto.end(), [](const QString& linha) {
        return linha.startsWith(QStringLiteral("Família:"));
    });
    ASSERT_NE(familia, texto.end());
    EXPECT_EQ(*familia, "Família: | (1) - Ferragens");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The warehouse and the user are set when a layout prints: ppReport_OF writes the warehouse
// without the hyphen, every other layout with the hyphen and no blank after it.
TEST_F(RunCabecalho, WarehouseAndUserAreSetWhenALayoutPrints) {
    window->cbMaterial->setChecked(false);
    window->cbFamilia->setChecked(false);
    ASSERT_TRUE(imprime());
    EXPECT_EQ(componentes("ppReport_F").almoxarifado->caption(), "(0) -<Todos>");
    EXPECT_EQ(componentes("ppReport_F").usuario->caption(), "Usuário: DEMO");
    EXPECT_EQ(componentes("ppReport_OF").almoxarifado->caption(), "-");

    window->group_opcao->setItemIndex(1);
    window->cbFamilia->setChecked(true);
    digita(window->NumEdit2, "1");
    ASSERT_TRUE(imprime());
    EXPECT_EQ(componentes("ppReport_OF").almoxarifado->caption(), "(1) Central");
    EXPECT_EQ(componentes("ppReport_OF").usuario->caption(), "Usuário: DEMO");
    EXPECT_EQ(componentes("ppReport_F").almoxarifado->caption(), "(0) -<Todos>");
}

// The logo of the session's company is fetched once per layout while the window lives.
TEST_F(RunCabecalho, TheLogoIsFetchedOncePerLayout) {
    server::TestServer::session(handle).company = 1;
    const auto logotipo = [this](Qt::GlobalColor cor) {
        QImage imagem(4, 4, QImage::Format_RGB32);
        imagem.fill(cor);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "PNG");
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle,
                           "UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = 1", -1,
                           &stmt, nullptr);
        sqlite3_bind_blob(stmt, 1, png.constData(), int(png.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
    };
    const auto cor = [this](const char* layout) {
        const QImage imagem = componentes(layout).logo->picture();
        return imagem.isNull() ? QColor() : imagem.pixelColor(0, 0);
    };
    logotipo(Qt::red);
    ASSERT_TRUE(imprime()); // ppReport_FOM
    EXPECT_EQ(cor("ppReport_FOM"), QColor(Qt::red));
    EXPECT_FALSE(cor("ppReport_FO").isValid());

    logotipo(Qt::blue);
    ASSERT_TRUE(imprime());
    EXPECT_EQ(cor("ppReport_FOM"), QColor(Qt::red));
    window->cbMaterial->setChecked(false);
    ASSERT_TRUE(imprime()); // ppReport_FO
    EXPECT_EQ(cor("ppReport_FO"), QColor(Qt::blue));
}

// The company line shows the chosen company on every run, also when something closed the
// company list in between; putting the list back is no change of company for the warehouse.
TEST_F(RunCabecalho, TheCompanyLineShowsTheChosenCompanyOnEveryRun) {
    window->lcb_Empresa->setKeyValue(2);
    digita(window->NumEdit2, "3");
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        if (run == 3) {
            window->q_Empresa->close();
            digita(window->NumEdit2, "3");
        }
        const QStringList texto = visualiza();
        EXPECT_TRUE(texto.contains("Empresa: | ( 02) Beta SA")) << texto.join('\n').toStdString();
        EXPECT_TRUE(texto.contains("Almoxarifado: | (3) -Filial"));
        EXPECT_TRUE(texto.contains("Total | 2,00 | 14,50"));
        EXPECT_EQ(window->NumEdit2->Value(), 3);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The analytic layouts, chosen whatever the other two boxes say, caption the commitment
// column after the configuration read when the window was shown.
TEST_F(RunCabecalho, AnalyticLayoutsCaptionTheAccountColumn) {
    struct Caso {
        int opcao;
        int plano;
        const char* legenda;
    };
    const Caso casos[] = {{0, 1, "Conta Contábil"},
                          {1, 1, "Conta Contábil"},
                          {0, 0, "Código Empenho"},
                          {1, 0, "Código Empenho"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legenda);
        exec(c.plano ? "UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 1"
                     : "UPDATE KORVA.CONFIG_KORVA SET PLANO_CONTAS_UNIFICADO = 0");
        mostra();
        periodo(QDate(2025, 2, 14), QDate(2025, 2, 24));
        window->group_opcao->setItemIndex(c.opcao);
        window->CbDetalhe->setChecked(true);
        const QStringList texto = visualiza();
        EXPECT_TRUE(texto.contains("Consumo por Objeto de Custo - Analítico"));
        const QString colunas =
            QStringLiteral("Data | Documento | Usuário | Código | Material | Und | "
                           "Código | %1 | Quantidade | Vlr. Unitário | Valor")
                .arg(QString::fromUtf8(c.legenda));
        EXPECT_TRUE(texto.contains(colunas)) << texto.join('\n').toStdString();
        EXPECT_TRUE(texto.contains("Total | 9,00 | 27,50"));
        window->CbDetalhe->setChecked(false);
    }
}
