#include "EngineFixture.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Label.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportSearch.h"
#include "platform/report/ReportThumbnails.h"
#include "platform/report/ReportViewer.h"

#include <QApplication>
#include <QTest>

using namespace platform::report;

// A report of three families, 60 lines each, 4 mm a line: the families span pages. Every
// tenth line describes an "Ação corretiva".
class ReportReadingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* familias[] = {"1 - Matérias-primas", "2 - Elétricos", "3 - Limpeza"};
        for (int f = 0; f < 3; ++f)
            for (int i = 0; i < 60; ++i)
                add(familias[f], "", QStringLiteral("Item %1").arg(f * 60 + i).toUtf8().constData(),
                    1, 1, i % 10 == 0 ? "AÇÃO corretiva" : "Revisão");
        report.setPipeline(&pipeline);
        pipeline.setDataSet(query.get());
        Group* familia = report.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("FAMILIA"));
        familia->header()->setHeight(6);
        familia->header()
            ->add<Label>(QString(), QStringLiteral("Família:"))
            ->setGeometry(0, 1, 15, 3.2);
        familia->header()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("FAMILIA"))
            ->setGeometry(16, 1, 80, 3.2);
        report.detail()->setHeight(4);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("MATERIAL"))
            ->setGeometry(0, 0, 40, 3.2);
        report.detail()
            ->add<DBText>(QString(), &pipeline, QStringLiteral("DESCRICAO"))
            ->setGeometry(50, 0, 60, 3.2);
        viewer.resize(800, 600);
        viewer.setReport(&report);
        viewer.show();
    }

    static QStringList tree(const QTreeWidget& outline) {
        QStringList nodes;
        for (int p = 0; p < outline.topLevelItemCount(); ++p) {
            const QTreeWidgetItem* page = outline.topLevelItem(p);
            nodes << page->text(0);
            for (int c = 0; c < page->childCount(); ++c)
                nodes << "  " + page->child(c)->text(0);
        }
        return nodes;
    }

    Report report;
    Pipeline pipeline{&report};
    ReportViewer viewer;
    ReportOutline outline{viewer.pages()};
    ReportThumbnails thumbnails{viewer.pages()};
    ReportSearch search{viewer.pages()};
};

TEST_F(ReportReadingTest, OutlineHasAPageNodeAndItsGroupHeadersAndShowsTheirPlace) {
    viewer.generate();
    viewer.generateAll();
    EXPECT_EQ(tree(outline),
              (QStringList{"Página 1", "  Família: 1 - Matérias-primas", "  Família: 2 - Elétricos",
                           "Página 2", "  Família: 3 - Limpeza", "Página 3"}));

    QTreeWidgetItem* limpeza = outline.topLevelItem(1)->child(0);
    emit outline.itemClicked(limpeza, 0);
    EXPECT_EQ(viewer.currentPage(), 2);
    emit outline.itemClicked(outline.topLevelItem(2), 0);
    EXPECT_EQ(viewer.currentPage(), 3);

    // The page pictures follow the pages: one per page, the shown one marked.
    EXPECT_EQ(thumbnails.model()->rowCount(), 3);
    EXPECT_EQ(thumbnails.currentIndex().row(), 2);
    emit thumbnails.clicked(thumbnails.model()->index(0, 0));
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_FALSE(
        thumbnails.model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
}

// Typed without accents and in lower case, "acao" finds every "AÇÃO", generating the pages not
// generated yet, and steps through them across pages, round to the first again.
TEST_F(ReportReadingTest, SearchIgnoresAccentsAndCaseAndStepsThroughEveryOccurrence) {
    viewer.generate();
    EXPECT_FALSE(viewer.isFinished()); // the search generates what it needs
    ASSERT_TRUE(search.find("acao"));
    EXPECT_TRUE(viewer.isFinished());
    EXPECT_EQ(search.count(), 18);
    EXPECT_EQ(search.status(), "1 de 18");
    QList<int> pages;
    for (int i = 0; i < 18; ++i) {
        pages << viewer.currentPage();
        search.next();
    }
    EXPECT_EQ(search.status(), "1 de 18");
    EXPECT_EQ(pages.count(1), 7);
    EXPECT_EQ(pages.count(3), 4);
    search.previous();
    EXPECT_EQ(search.status(), "18 de 18");
    EXPECT_EQ(viewer.currentPage(), 3);

    ASSERT_TRUE(search.find("inexistente"));
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(search.status(), "Nenhuma ocorrência de \"inexistente\" no relatório.");
}
