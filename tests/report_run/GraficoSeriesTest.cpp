// The chart of a comparison and of the month view over the demo data: both periods side by side,
// or the months stacked into each bar, every figure the one the plain chart of that period gives.
#include "forms/U_Preview.h"
#include "platform/report/ParetoChartView.h"
#include "platform/report/ReportChart.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "report_window/WindowFixture.h"
#include "server/demo/DemoData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

struct Grafico {
    QStringList series;
    std::vector<platform::report::ParetoChart::Bar> barras;
};

} // namespace

class GraficoSeriesTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        server::DemoData::generate(handle, 300, 1);
        mostra();
        window->group_opcao->setItemIndex(0);
        window->cbFamilia->setChecked(false);
        window->cbMaterial->setChecked(false);
        for (QCheckBox* item : {window->ckEstoque, window->ckMateriais, window->ckServico})
            item->setChecked(true);
    }

    // Runs the window's report, opens the preview's "Gráfico" and reads it; picture: where the
    // window's grab goes, none when empty.
    Grafico grafico(const QString& picture = {}) {
        Grafico lido;
        platform::ui::onNextModal([&](QWidget* modal) {
            auto* preview = qobject_cast<TF_Preview*>(modal);
            ASSERT_NE(preview, nullptr);
            preview->resize(1200, 760);
            preview->findChild<QTabWidget*>(QStringLiteral("PanelEstrutura"))
                ->setCurrentWidget(preview->Grafico);
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->ppViewer1->isFinished(); }, 20000));
            QApplication::processEvents();
            const platform::report::ParetoChartView* view = preview->Grafico->view();
            lido.barras = view->chart().bars();
            lido.series = seriesDe(*preview);
            if (!picture.isEmpty())
                preview->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/") + picture);
            preview->close();
        });
        window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
        return lido;
    }

    static QStringList seriesDe(TF_Preview& preview) {
        QStringList nomes;
        for (const auto& s : preview.ppViewer1->report()->chart().series)
            nomes << s.name;
        return nomes;
    }

    void periodo(const QDate& inicio, const QDate& fim) {
        window->cxDateEdit1->setDate(inicio);
        window->cxDateEdit2->setDate(fim);
    }

    // The plain chart's value of each key over a period.
    QHash<QString, double> valores(const QDate& inicio, const QDate& fim) {
        window->cbComparar->setCurrentIndex(0);
        periodo(inicio, fim);
        QHash<QString, double> porChave;
        for (const auto& barra : grafico().barras)
            porChave.insert(barra.key, barra.value);
        return porChave;
    }
};

// Each key's two bars are the plain chart's values of the two periods; the legend names both.
TEST_F(GraficoSeriesTest, AComparisonDrawsBothPeriodsSideBySide) {
    const QDate fim = QDate::currentDate();
    const QDate inicio = fim.addMonths(-6).addDays(1);
    const QDate antes = inicio.addMonths(-6);
    const QHash<QString, double> doPeriodo = valores(inicio, fim);
    const QHash<QString, double> doAnterior = valores(antes, inicio.addDays(-1));
    ASSERT_GT(doPeriodo.size(), 3);
    periodo(inicio, fim);
    window->cbComparar->setCurrentIndex(3);
    window->cxDateComparacao1->setDate(antes);
    window->cxDateComparacao2->setDate(inicio.addDays(-1));
    const Grafico lado = grafico(QStringLiteral("grafico-comparacao.png"));
    const auto datas = [](const QDate& a, const QDate& b) {
        return a.toString(QStringLiteral("dd/MM/yyyy")) + " a " +
               b.toString(QStringLiteral("dd/MM/yyyy"));
    };
    EXPECT_EQ(lado.series, (QStringList{datas(inicio, fim), datas(antes, inicio.addDays(-1))}));
    ASSERT_EQ(lado.barras.size(), static_cast<std::size_t>(doPeriodo.size()));
    for (const auto& barra : lado.barras) {
        SCOPED_TRACE(barra.label.toStdString());
        ASSERT_EQ(barra.series.size(), 2u);
        EXPECT_NEAR(barra.series[0], doPeriodo.value(barra.key), 0.005);
        EXPECT_EQ(barra.series[0], barra.value);
        EXPECT_NEAR(barra.series[1], doAnterior.value(barra.key), 0.005);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// One series per month, named as the month's column, each the plain chart's value of that month
// (a month is valued as its own report is, so the pile can differ from the whole period's value).
TEST_F(GraficoSeriesTest, TheMonthViewStacksTheMonthsIntoEachBar) {
    const QDate hoje = QDate::currentDate();
    const QDate primeiro = QDate(hoje.year(), hoje.month(), 1).addMonths(-3);
    std::vector<QHash<QString, double>> meses;
    for (int m = 0; m < 3; ++m)
        meses.push_back(valores(primeiro.addMonths(m), primeiro.addMonths(m + 1).addDays(-1)));
    periodo(primeiro, primeiro.addMonths(3).addDays(-1));
    window->cbComparar->setCurrentIndex(window->cbComparar->findText("Mês a mês: valor"));
    const Grafico mensal = grafico(QStringLiteral("grafico-mensal.png"));
    ASSERT_EQ(mensal.series.size(), 3);
    EXPECT_TRUE(mensal.series[0].endsWith(QString::number(primeiro.year())))
        << mensal.series[0].toStdString();
    ASSERT_GT(mensal.barras.size(), 3u);
    for (const auto& barra : mensal.barras) {
        SCOPED_TRACE(barra.label.toStdString());
        ASSERT_EQ(barra.series.size(), 3u);
        for (std::size_t m = 0; m < 3; ++m)
            EXPECT_NEAR(barra.series[m], meses[m].value(barra.key), 0.005) << m;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
