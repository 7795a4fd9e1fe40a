#include "ReportChart.h"

#include "ParetoChartView.h"
#include "Report.h"
#include "ReportPages.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/SilentAbort.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

namespace platform::report {

namespace {
const QString kNotGenerated = QStringLiteral("O gráfico aparece quando o relatório for gerado.");
const QString kNoChart = QStringLiteral(
    "Este relatório não tem gráfico: ele acompanha os relatórios resumidos, por família ou por "
    "objeto de custo, e não o analítico.");
const QString kWaiting =
    QStringLiteral("O gráfico aparece quando todas as páginas do relatório estiverem geradas.");
const QString kStopped = QStringLiteral(
    "A geração das páginas foi interrompida: o gráfico precisa do relatório inteiro.");
const QString kNothing = QStringLiteral("Nenhum valor a mostrar no gráfico.");
} // namespace

ReportChart::ReportChart(ReportPages& pages, QWidget* parent) : QWidget(parent), m_pages(&pages) {
    setObjectName(QStringLiteral("Grafico"));
    m_stack = new QStackedLayout(this);
    m_notice = new QWidget(this);
    auto* column = new QVBoxLayout(m_notice);
    m_text = new QLabel(kNotGenerated, m_notice);
    m_text->setObjectName(QStringLiteral("L_Grafico"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_generate = new QPushButton(QStringLiteral("&Gerar todas as páginas"), m_notice);
    m_generate->setObjectName(QStringLiteral("B_GerarGrafico"));
    m_generate->hide();
    column->addStretch(1);
    column->addWidget(m_text);
    column->addWidget(m_generate, 0, Qt::AlignCenter);
    column->addStretch(1);
    m_view = new ParetoChartView(this);
    m_stack->addWidget(m_notice);
    m_stack->addWidget(m_view);

    connect(&pages, &ReportPages::generationStarted, this, &ReportChart::restart);
    connect(&pages, &ReportPages::bandPrinted, this, &ReportChart::bandPrinted);
    connect(&pages, &ReportPages::pageGenerated, this, &ReportChart::pageGenerated);
    platform::ui::connectGuarded(m_generate, &QPushButton::clicked, this,
                                 [this](bool) { completeReport(); });
    connect(m_view, &ParetoChartView::barClicked, this, [this](int index) {
        if (m_pages)
            m_pages->gotoPage(m_view->chart().bars()[static_cast<std::size_t>(index)].page);
    });
    connect(m_view, &ParetoChartView::barDoubleClicked, this, [this](int index) {
        const ParetoChart::Bar& bar = m_view->chart().bars()[static_cast<std::size_t>(index)];
        if (!bar.key.isEmpty())
            emit barDoubleClicked(bar.key, bar.label);
    });
}

ReportChart::~ReportChart() = default;

bool ReportChart::isAvailable() const {
    return m_pages && m_pages->report() && m_pages->report()->hasChart();
}

QString ReportChart::message() const {
    return m_stack->currentWidget() == m_notice ? m_text->text() : QString();
}

void ReportChart::say(const QString& text, bool offerButton) {
    m_text->setText(text);
    m_generate->setVisible(offerButton);
    m_stack->setCurrentWidget(m_notice);
}

void ReportChart::restart() {
    m_filled = false;
    m_totals.reset();
    m_view->setChart({}, {});
    m_view->setSeries({}, false);
    if (!isAvailable()) {
        say(kNoChart, false);
        return;
    }
    m_totals = std::make_unique<GroupTotals>(*m_pages->report());
    say(kWaiting, true);
}

void ReportChart::bandPrinted(const Band& band, const RenderContext& context) {
    if (m_totals)
        m_totals->bandPrinted(band, context);
}

void ReportChart::pageGenerated() {
    if (m_totals && !m_filled && m_pages->isFinished())
        fill();
}

void ReportChart::fill() {
    m_filled = true;
    const Report::ChartSpec& spec = m_pages->report()->chart();
    ParetoChart chart(m_totals->totals());
    if (chart.isEmpty()) {
        say(kNothing, false);
        return;
    }
    m_view->setChart(std::move(chart), spec.valueFormat);
    QStringList names;
    for (const Report::ChartSpec::Series& series : spec.series)
        names << series.name;
    m_view->setSeries(names, spec.stacked);
    m_view->setToolTip(QString());
    m_stack->setCurrentWidget(m_view);
}

// The rest of the pages with their progress; Esc stops them and the button offers them again.
void ReportChart::completeReport() {
    if (!m_totals || m_filled || !m_pages || m_pages->isGenerating())
        return;
    const QPointer<ReportChart> alive(this);
    try {
        m_pages->generateUpTo(INT_MAX);
    } catch (const platform::ui::SilentAbort&) {
        if (alive && m_pages && !m_pages->isFinished())
            say(kStopped, true);
        throw;
    }
}

void ReportChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_totals && !m_filled && m_pages && !m_pages->isGenerating())
        QTimer::singleShot(0, this, [this] {
            platform::ui::guarded(this, [this] {
                if (isVisible())
                    completeReport();
            });
        });
}

} // namespace platform::report
