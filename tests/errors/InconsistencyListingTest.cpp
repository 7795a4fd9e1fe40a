// The inconsistency listing: its grid, its header texts and its printed report.

#include "ErrorsFixture.h"
#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"
#include "platform/report/Band.h"
#include "platform/report/PageGenerator.h"
#include "platform/report/Report.h"
#include "platform/ui/GridView.h"
#include "platform/ui/QueryTableModel.h"
#include "routines/DatabaseRoutines.h"

#include <QHeaderView>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using platform::report::Report;

class InconsistencyListing : public ErrorsFixture {
protected:
    void SetUp() override {
        ErrorsFixture::SetUp();
        // The three inconsistencies a failed accounting leaves, recorded as the server does.
        server::TestServer::simulateAccountingFailure(handle, "KORVA_MAT.CUSTO_MEDIO");
        exec("SELECT \"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()");
        longDescription =
            scalar("SELECT DESCRICAO_ERRO FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"
                   " WHERE CHAVE = 3");
        listing = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
        grid = listing->findChild<platform::ui::GridView*>("cxGrid1DBTableView1");
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        listing.reset();
        ErrorsFixture::TearDown();
    }

    QString scalar(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr);
        QString value;
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return value;
    }
    QString cell(int row, int column) const {
        return grid->model()->index(row, column).data().toString();
    }
    static QString today() {
        const QDate date = platform::db::dateTimeFromDays(DataHoraServidor()).date();
        return QStringLiteral("%1/%2/%3")
            .arg(date.day(), 2, 10, QLatin1Char('0'))
            .arg(date.month(), 2, 10, QLatin1Char('0'))
            .arg(date.year());
    }

    QString longDescription;
    std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> listing;
    platform::ui::GridView* grid = nullptr;
};

TEST_F(InconsistencyListing, GridListsEveryInconsistencyWithItsCount) {
    EXPECT_EQ(listing->windowTitle(), "Inconsistências Contábeis");
    EXPECT_EQ(listing->size(), QSize(885, 560));
    EXPECT_NE(listing->findChild<QWidget*>("cxGrid1"), nullptr);
    const struct {
        const char* name;
        const char* caption;
        int width;
    } columns[] = {{"cxGrid1DBTableView1CODIGO_EMPRESA", "Empresa", 76},
                   {"cxGrid1DBTableView1DATA", "Data", 74},
                   {"cxGrid1DBTableView1CHAVE", "Chave", 69},
                   {"cxGrid1DBTableView1ESPECIE", "Espécie", 126},
                   {"cxGrid1DBTableView1DOCUMENTO", "Documento", 146},
                   {"cxGrid1DBTableView1DESCRICAO", "Descrição", 0}};
    const platform::ui::QueryTableModel& model = *grid->gridModel();
    ASSERT_EQ(model.columnCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.column(i).name, columns[i].name);
        EXPECT_EQ(model.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(),
                  columns[i].caption);
        EXPECT_EQ(model.column(i).headerAlignment, Qt::AlignCenter) << i;
        if (columns[i].width) {
            EXPECT_EQ(grid->columnWidth(i), columns[i].width) << i;
        }
    }
    EXPECT_TRUE(grid->horizontalHeader()->stretchLastSection());

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 1), today());
    // Ordered by date, then kind.
    EXPECT_EQ(cell(0, 3), "DEVOLUÇÃO");
    EXPECT_EQ(cell(1, 3), "NOTA ENTRADA");
    EXPECT_EQ(cell(2, 3), "REQUISIÇÃO");
    ASSERT_GT(longDescription.size(), 250);
    EXPECT_EQ(cell(1, 5), longDescription.left(250));
    EXPECT_EQ(grid->footerText(0), "Total: 3");

    // Thousands separators in the count.
    exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1231)"
         " INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"
         " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
         " SELECT 1, 45000, i, 'REQUISIÇÃO', 'R' || i, 'Sem conta' FROM n");
    listing->Q_Inconsistencia->close();
    listing->Q_Inconsistencia->open();
    EXPECT_EQ(grid->footerText(0), "Total: 1.234");
}

TEST_F(InconsistencyListing, EnterStaysInTheGrid) {
    listing->show();
    QApplication::setActiveWindow(listing.get());
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(InconsistencyListing, HeaderNamesTheCompanyAndTheServerDateTwice) {
    EXPECT_EQ(listing->sEmpresaContabil, "KORVA INDÚSTRIA E COMÉRCIO LTDA");
    EXPECT_EQ(listing->sPeriodoContabil, today() + " a " + today());

    exec("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"(0)");
    TF_ProcessarContabilizacaoInconsistencia withoutCompany(nullptr);
    EXPECT_EQ(withoutCompany.sEmpresaContabil, "<Todas>");
}

TEST_F(InconsistencyListing, ReportLaysOutTheWholeDescription) {
    platform::report::PageGenerator generator(*listing->Relatorio);
    const auto page = generator.next();
    ASSERT_TRUE(page.has_value());
    EXPECT_FALSE(generator.next().has_value());
    const double left = 6.35;
    const double top = 6.35;

    const auto title = page->find("Relação Inconsistências Contabilização");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0]->right(), left + 99.7 + 97.1, 0.01);
    const auto company = page->find("KORVA INDÚSTRIA E COMÉRCIO LTDA");
    ASSERT_EQ(company.size(), 1u);
    EXPECT_NEAR(company[0]->x, left + 15.6, 0.01);
    EXPECT_NEAR(company[0]->y, top + 20.6, 0.01);
    EXPECT_EQ(page->find(today() + " a " + today()).size(), 1u);
    for (const char* caption : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
        EXPECT_EQ(page->find(QString::fromUtf8(caption)).size(), 1u) << caption;
    EXPECT_EQ(page->find("Korva - Sistemas Corporativos - RB").size(), 1u);
    EXPECT_EQ(page->find("Emissão:").size(), 1u);

    // The description column wraps the whole text; no line is cut.
    QString printed;
    for (const auto& text : page->texts)
        if (std::abs(text.x - (left + 108.0)) < 0.01 && text.y > top + 38.1)
            printed += text.text + ' ';
    EXPECT_EQ(printed.simplified(), (QStringList{"Histórico padrão não informado.", longDescription,
                                                 "Objeto de custo sem centro de custo contábil."}
                                         .join(' ')
                                         .simplified()));
}

TEST_F(InconsistencyListing, PrintsTheReportWithTheWholeDescription) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("inconsistencias.pdf");
    listing->Relatorio->setPrintFileName(pdf);
    listing->findChild<QToolButton*>("B_Imprime")->click();
    EXPECT_EQ(listing->Relatorio->deviceType(), Report::DeviceType::Printer);

    QProcess pdftotext;
    pdftotext.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_TRUE(text.contains(longDescription.simplified())) << text.toStdString();
    for (const QString& expected :
         {QStringLiteral("Relação Inconsistências Contabilização"),
          QStringLiteral("KORVA INDÚSTRIA E COMÉRCIO LTDA"), today() + " a " + today(),
          QStringLiteral("Korva - Sistemas Corporativos - RB"), QStringLiteral("NOTA ENTRADA")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace

// No caption of the tool bar is cut ("Imprim").
TEST_F(InconsistencyListing, ToolBarCaptionsAreWhole) {
    listing->show();
    auto* toolBar = listing->findChild<QWidget*>("Panel_ToolBar");
    ASSERT_NE(toolBar, nullptr);
    const QList<QToolButton*> buttons = toolBar->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (const QToolButton* button : buttons)
        EXPECT_GE(button->width(), button->minimumSizeHint().width())
            << button->objectName().toStdString();
    listing->grab().save(QStringLiteral(KORVA_SCREENSHOT_DIR "/inconsistencias.png"));
}
