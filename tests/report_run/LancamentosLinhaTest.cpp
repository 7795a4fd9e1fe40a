// The movements behind a line of each summary, opened from its preview over the demo data:
// the listing adds up to the line it was opened from.
#include "PageText.h"
#include "PrintedFigures.h"
#include "forms/U_Preview.h"
#include "platform/report/ParetoChartView.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportLinks.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "report_window/WindowFixture.h"
#include "server/demo/DemoData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace {

struct Caso {
    const char* layout;
    int opcao;
    bool segundoNivel;
    bool materiais;
    int valor;
};

const Caso kCasos[] = {
    {"ppReport_F", 0, false, false, 0}, {"ppReport_FO", 0, true, false, 0},
    {"ppReport_FM", 0, false, true, 0}, {"ppReport_FOM", 0, true, true, 0},
    {"ppReport_O", 1, false, false, 0}, {"ppReport_OF", 1, true, false, 0},
    {"ppReport_OM", 1, false, true, 0}, {"ppReport_OFM", 1, true, true, 0},
    {"ppReport_FOM", 0, true, true, 1}, {"ppReport_OFM", 1, true, true, 1},
};

// A line of the summary the test opens, and what its listing showed.
struct Aberta {
    QString linha;
    QStringList esperadas;
    QString titulo;
    QString cabecalho;
    QStringList totais;
};

} // namespace

class LancamentosLinhaTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        server::DemoData::generate(handle, 300, 1);
        mostra();
        window->cxDateEdit1->setDate(QDate::currentDate().addYears(-2));
        window->cxDateEdit2->setDate(QDate::currentDate());
    }

    void escolhe(const Caso& caso) {
        window->group_opcao->setItemIndex(caso.opcao);
        window->CbDetalhe->setChecked(false);
        window->cbFamilia->setChecked(caso.segundoNivel);
        window->cbMaterial->setChecked(caso.materiais);
        window->rgp_Valor->setItemIndex(caso.valor);
        for (QCheckBox* item : {window->ckEstoque, window->ckMateriais, window->ckServico})
            item->setChecked(true);
    }

    // Opens the line, reads its listing and closes it with Esc.
    Aberta abre(TF_Preview& resumo, int pagina, int indice, const QStringList& esperadas) {
        auto& linhas = resumo.ppViewer1->links();
        resumo.ppViewer1->gotoPage(pagina);
        linhas.setCurrent(indice);
        Aberta aberta{linhas.text(indice), esperadas, {}, {}, {}};
        EXPECT_TRUE(resumo.L_Status->text().contains("Duplo clique: ver os lançamentos"));
        platform::ui::onNextModal([&](QWidget* modal) {
            auto* lista = qobject_cast<TF_Preview*>(modal);
            ASSERT_NE(lista, nullptr);
            lista->ppViewer1->generateAll();
            aberta.titulo = lista->windowTitle();
            aberta.cabecalho = lines(*lista->ppViewer1->page(1), 0, 20).join(" || ");
            const auto ultima = lista->ppViewer1->page(lista->ppViewer1->pageCount());
            for (const QString& linha : lines(*ultima))
                if (linha.startsWith("Total | "))
                    aberta.totais = printedFigures(linha);
            QTest::keyClick(lista, Qt::Key_Escape);
            if (lista->isVisible()) {
                ADD_FAILURE() << "Esc não fechou a listagem";
                lista->close();
            }
        });
        EXPECT_TRUE(linhas.activateCurrent());
        return aberta;
    }
};

// Of each summary a detail line and a group's header (whose total is its footer's) open listings
// whose totals are the figures the line shows; the summary's preview stays as it was.
TEST_F(LancamentosLinhaTest, EachSummaryLineOpensMovementsThatAddUpToIt) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(std::string(caso.layout) + " valor " + std::to_string(caso.valor));
        escolhe(caso);
        std::vector<Aberta> abertas;
        QStringList antes;
        QStringList depois;
        platform::ui::onNextModal([&](QWidget* modal) {
            auto* resumo = qobject_cast<TF_Preview*>(modal);
            ASSERT_NE(resumo, nullptr);
            platform::report::ReportViewer& viewer = *resumo->ppViewer1;
            viewer.generateAll();
            EXPECT_EQ(viewer.report()->objectName(), caso.layout);
            antes = lines(*viewer.page(1));
            struct Marca {
                int pagina;
                int indice;
                QVariantMap chaves;
                QStringList figuras;
            };
            std::vector<Marca> marcas;
            for (int numero = 1; numero <= viewer.pageCount(); ++numero) {
                const auto pagina = viewer.page(numero);
                for (std::size_t i = 0; i < pagina->links.size(); ++i)
                    marcas.push_back({numero, int(i), pagina->links[i].keys,
                                      printedFigures(pagina->textIn(pagina->links[i].rect()))});
            }
            ASSERT_FALSE(marcas.empty());
            const auto detalhe =
                std::max_element(marcas.begin(), marcas.end(), [](const Marca& a, const Marca& b) {
                    return a.chaves.size() < b.chaves.size();
                });
            abertas.push_back(abre(*resumo, detalhe->pagina, detalhe->indice, detalhe->figuras));
            // A group's header has no figures of its own: its total, with the same keys, has.
            const auto cabeca = std::find_if(marcas.begin(), marcas.end(),
                                             [](const Marca& m) { return m.figuras.isEmpty(); });
            if (cabeca != marcas.end()) {
                const auto pe = std::find_if(cabeca, marcas.end(), [&](const Marca& m) {
                    return m.chaves == cabeca->chaves && !m.figuras.isEmpty();
                });
                ASSERT_NE(pe, marcas.end());
                abertas.push_back(abre(*resumo, cabeca->pagina, cabeca->indice, pe->figuras));
            }
            resumo->ppViewer1->gotoPage(1);
            depois = lines(*viewer.page(1));
            modal->close();
        });
        window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();

        const bool comGrupos = QString::fromLatin1(caso.layout).size() > 10;
        ASSERT_EQ(abertas.size(), comGrupos ? 2u : 1u);
        EXPECT_EQ(antes, depois);
        for (const Aberta& aberta : abertas) {
            SCOPED_TRACE(aberta.linha.toStdString());
            ASSERT_EQ(aberta.esperadas.size(), 2);
            EXPECT_EQ(aberta.totais, aberta.esperadas);
            EXPECT_TRUE(aberta.titulo.startsWith("Lançamentos - ")) << aberta.titulo.toStdString();
            EXPECT_TRUE(aberta.titulo.endsWith(window->cxDateEdit1->text() + " a " +
                                               window->cxDateEdit2->text()));
            EXPECT_TRUE(aberta.cabecalho.contains(aberta.titulo.mid(14)))
                << aberta.cabecalho.toStdString();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A host or a test names the line by its text; the listing's window and header say what it
// holds, and warn that the analytic report may value direct applications otherwise.
TEST_F(LancamentosLinhaTest, AScriptOpensTheFirstLineThatHoldsAText) {
    escolhe(kCasos[0]);
    QString linhaFamilia;
    QString titulo;
    QString aviso;
    QString status;
    bool semLinha = true;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* resumo = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(resumo, nullptr);
        semLinha = QMetaObject::invokeMethod(resumo, "abreLinha", Qt::DirectConnection,
                                             Q_RETURN_ARG(bool, semLinha),
                                             Q_ARG(QString, QStringLiteral("Inexistente"))) &&
                   !semLinha;
        platform::ui::onNextModal([&](QWidget* listagem) {
            auto* lista = qobject_cast<TF_Preview*>(listagem);
            lista->resize(1100, 820);
            lista->ppViewer1->generateAll();
            titulo = lista->windowTitle();
            for (const QString& linha : lines(*lista->ppViewer1->page(1)))
                if (linha.startsWith("Aplicações diretas"))
                    aviso = linha;
            QTest::qWait(50);
            EXPECT_TRUE(
                lista->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/lancamentos.png")));
            lista->close();
        });
        EXPECT_TRUE(resumo->abreLinha(QStringLiteral("4 - PEÇAS")));
        const auto& linhas = resumo->ppViewer1->links();
        linhaFamilia = linhas.text(linhas.current());
        // The summary as it was, the cursor on the line and the status saying what it does.
        status = resumo->L_Status->text();
        QTest::qWait(50);
        EXPECT_TRUE(resumo->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/resumo-linha.png")));
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    EXPECT_TRUE(semLinha);
    EXPECT_TRUE(linhaFamilia.startsWith("4 - Peças e manutenção")) << linhaFamilia.toStdString();
    EXPECT_EQ(titulo, "Lançamentos - Família 4 - Peças e manutenção, " +
                          window->cxDateEdit1->text() + " a " + window->cxDateEdit2->text());
    EXPECT_TRUE(aviso.contains("o relatório analítico pode diferir")) << aviso.toStdString();
    EXPECT_TRUE(status.endsWith("   |   Duplo clique: ver os lançamentos")) << status.toStdString();
}

// A bar of the summary's chart is a first-level group: a double click on it opens the group's
// movements, which add up to the bar.
TEST_F(LancamentosLinhaTest, ADoubleClickOnABarOfTheChartOpensItsMovements) {
    for (const Caso& caso : {kCasos[0], kCasos[4]}) {
        SCOPED_TRACE(caso.layout);
        escolhe(caso);
        QString valorBarra;
        QString titulo;
        QStringList totais;
        platform::ui::onNextModal([&](QWidget* modal) {
            auto* resumo = qobject_cast<TF_Preview*>(modal);
            ASSERT_NE(resumo, nullptr);
            resumo->resize(1200, 760);
            resumo->ppViewer1->generateAll();
            auto* lado = resumo->findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"));
            ASSERT_NE(lado, nullptr);
            lado->setCurrentWidget(resumo->Grafico);
            QApplication::processEvents();
            platform::report::ParetoChartView* grafico = resumo->Grafico->view();
            ASSERT_FALSE(grafico->chart().bars().empty());
            const auto& barra = grafico->chart().bars().front();
            valorBarra =
                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(barra.value, 'f', 2);
            platform::ui::onNextModal([&](QWidget* listagem) {
                auto* lista = qobject_cast<TF_Preview*>(listagem);
                ASSERT_NE(lista, nullptr);
                lista->ppViewer1->generateAll();
                titulo = lista->windowTitle();
                for (const QString& linha :
                     lines(*lista->ppViewer1->page(lista->ppViewer1->pageCount())))
                    if (linha.startsWith("Total | "))
                        totais = printedFigures(linha);
                lista->close();
            });
            QTest::mouseDClick(grafico, Qt::LeftButton, {}, grafico->barRect(0).center().toPoint());
            modal->close();
        });
        window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
        ASSERT_EQ(totais.size(), 2);
        EXPECT_EQ(totais[1], valorBarra);
        // The bar's label holds its code: the title names it once, as a line's does.
        EXPECT_FALSE(titulo.contains(QRegularExpression(R"((\d+) - \1 - )")))
            << titulo.toStdString();
        EXPECT_TRUE(titulo.contains(QRegularExpression(R"(\d+ - \D)"))) << titulo.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A line of a comparison opens the movements of its period, or with Shift those of the period
// it is compared with: each listing's totals are the line's figures of that period.
TEST_F(LancamentosLinhaTest, AComparisonsLineOpensEitherPeriodsMovements) {
    escolhe(kCasos[0]);
    window->cxDateEdit1->setDate(QDate::currentDate().addDays(-90));
    window->cxDateComparacao1->setDate(QDate::currentDate().addDays(-300));
    window->cxDateComparacao2->setDate(QDate::currentDate().addDays(-150));
    window->cbComparar->setCurrentIndex(3);
    QStringList figuras;
    QStringList doPeriodo;
    QStringList doComparado;
    QString tituloComparado;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* resumo = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(resumo, nullptr);
        platform::report::ReportViewer& viewer = *resumo->ppViewer1;
        viewer.generateAll();
        EXPECT_EQ(viewer.report()->objectName(), "ppReport_F_Comparativo");
        const auto pagina = viewer.page(1);
        ASSERT_FALSE(pagina->links.empty());
        figuras = printedFigures(pagina->textIn(pagina->links[0].rect()));
        viewer.links().setCurrent(0);
        EXPECT_TRUE(resumo->L_Status->text().contains("com Shift"))
            << resumo->L_Status->text().toStdString();
        for (const bool shift : {false, true}) {
            platform::ui::onNextModal([&, shift](QWidget* listagem) {
                auto* lista = qobject_cast<TF_Preview*>(listagem);
                ASSERT_NE(lista, nullptr);
                lista->ppViewer1->generateAll();
                const auto ultima = lista->ppViewer1->page(lista->ppViewer1->pageCount());
                for (const QString& linha : lines(*ultima))
                    if (linha.startsWith("Total | "))
                        (shift ? doComparado : doPeriodo) = printedFigures(linha);
                if (shift)
                    tituloComparado = lista->windowTitle();
                lista->close();
            });
            viewer.links().setCurrent(0);
            QTest::keyClick(&viewer, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    ASSERT_GE(figuras.size(), 4);
    EXPECT_EQ(doPeriodo, figuras.mid(0, 2));
    EXPECT_EQ(doComparado, figuras.mid(2, 2));
    EXPECT_TRUE(tituloComparado.endsWith(window->cxDateComparacao1->text() + " a " +
                                         window->cxDateComparacao2->text()))
        << tituloComparado.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The listing takes the run's filters as read when it started, whatever the window's controls
// hold by the time a line is opened.
TEST_F(LancamentosLinhaTest, ALineOpensTheRunsPeriodNotTheControlsOfLater) {
    escolhe(kCasos[0]);
    const QString periodo = window->cxDateEdit1->text() + " a " + window->cxDateEdit2->text();
    QString titulo;
    platform::ui::onNextModal([&](QWidget* modal) {
        auto* resumo = qobject_cast<TF_Preview*>(modal);
        ASSERT_NE(resumo, nullptr);
        window->cxDateEdit1->setDate(QDate::currentDate().addDays(-1));
        window->NumEdit3->setValue(99);
        platform::ui::onNextModal([&](QWidget* listagem) {
            titulo = listagem->windowTitle();
            listagem->close();
        });
        EXPECT_TRUE(resumo->abreLinha(QStringLiteral("4 - PEÇAS")));
        modal->close();
    });
    window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    EXPECT_TRUE(titulo.endsWith(periodo)) << titulo.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
