/*
 * Shows one query through QueryTableModel and GridView and checks both directions: rows and
 * formats from the query to the cells, and the current row and check boxes from the view back to
 * the query. Rows are fetched in batches, so several tests also check how much has been read. The
 * fixture creates the table and sets the SQL but leaves the query closed; most tests attach a
 * model or view first and open it afterwards.
 */
#include "platform/ui/GridView.h"

#include "LookupFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/Localizer.h"
#include "platform/ui/QueryTableModel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using platform::db::Query;
using platform::ui::CellColors;
using platform::ui::GridColumn;
using platform::ui::GridView;
using platform::ui::QueryTableModel;
using platform::ui::SummaryKind;

namespace {

// The numbered rows 1 to 1234 and the NULL row.
constexpr int kRows = 1235;
constexpr int kBatch = QueryTableModel::kFetchBatch;

// 1234 numbered rows after one row of NULLs (ID 0).
class GridViewTest : public LookupFixture {
protected:
    void SetUp() override {
        LookupFixture::SetUp();
        exec("CREATE TABLE KORVA_MAT.GRADE(ID INTEGER, NOME TEXT, VALOR REAL, SEL INTEGER)");
        // The recursive query counts i up to 1234 and derives the other columns from it: row 3
        // gets "nome 3" and 1.5.
        exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
             "INSERT INTO KORVA_MAT.GRADE SELECT i, 'nome ' || i, i * 0.5, 0 FROM n");
        // Inserted last, but ORDER BY ID puts it first, so in every test the row index equals the
        // ID.
        exec("INSERT INTO KORVA_MAT.GRADE VALUES (0, NULL, NULL, NULL)");
        query.setSql({"SELECT ID, NOME, VALOR, SEL FROM KORVA_MAT.GRADE ORDER BY ID"});
    }

    Query query{nullptr, QStringLiteral("Data_Base")};
};

// A fixed layout whose columns differ from the query's: SEL comes first as a check box, "nome"
// matches the field NOME despite its case, and NAO_HA matches no field.
QList<GridColumn> checkAndText() {
    return {
        GridColumn{
            .name = "marca", .fieldName = "SEL", .caption = "", .checkBox = true, .editable = true},
        GridColumn{.name = "nome", .fieldName = "nome", .caption = "Nome"},
        GridColumn{.name = "solta", .fieldName = "NAO_HA", .caption = "Solta"}};
}

} // namespace

TEST_F(GridViewTest, RowsArriveInBatchesAsTheViewAsks) {
    QueryTableModel model;
    model.setQuery(&query);
    query.open();
    // Opening reads only the first batch; each fetchMore below adds another.
    EXPECT_EQ(model.rowCount(), kBatch);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "NOME");
    EXPECT_FALSE(query.allFetched());
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 2 * kBatch);
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_TRUE(query.allFetched());

    query.close();
    EXPECT_EQ(model.rowCount(), 0);
    // Without columns of its own the model takes them from the query, so closing leaves it with
    // none.
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(GridViewTest, CellsByRole) {
    QueryTableModel model;
    model.setQuery(&query);
    query.open();
    QueryTableModel fixed;
    fixed.setColumns(checkAndText());
    // This model is attached to a query that is already open, while the first one was attached
    // before opening. Both must show the same rows.
    fixed.setQuery(&query);
    struct Case {
        QueryTableModel* model;
        int row, column, role;
        QVariant expected;
    };
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // Numbers are aligned right and written with a decimal comma, text is aligned left. A NULL or
    // a column without a field shows empty text, while a check box column returns no display value
    // at all, only its state.
    const Case cases[] = {
        {&model, 1, 0, Qt::DisplayRole, "1"},
        {&model, 1, 2, Qt::DisplayRole, "0,5"},
        {&model, 1, 0, Qt::TextAlignmentRole, right},
        {&model, 1, 1, Qt::TextAlignmentRole, left},
        {&model, 0, 1, Qt::DisplayRole, ""},
        {&model, 0, 2, Qt::DisplayRole, ""},
        {&model, 1, 1, Qt::CheckStateRole, QVariant()},
        {&fixed, 1, 0, Qt::CheckStateRole, Qt::Unchecked},
        {&fixed, 1, 0, Qt::DisplayRole, QVariant()},
        {&fixed, 1, 0, Qt::TextAlignmentRole, int(Qt::AlignCenter)},
        {&fixed, 2, 1, Qt::DisplayRole, "nome 2"},
        {&fixed, 2, 2, Qt::DisplayRole, ""},
    };
    for (const Case& c : cases) {
        const QVariant actual = c.model->data(c.model->index(c.row, c.column), c.role);
        EXPECT_EQ(actual, c.expected) << c.row << "," << c.column << " role " << c.role;
    }
    EXPECT_EQ(fixed.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Nome");
    // Column and field numbers agree here only by position: in this layout column 0 is SEL, which
    // is field 3 of the query.
    EXPECT_EQ(fixed.fieldIndex(1), 1);
    EXPECT_EQ(fixed.fieldIndex(2), -1);
    EXPECT_TRUE(fixed.flags(fixed.index(1, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(fixed.flags(fixed.index(1, 1)) & Qt::ItemIsUserCheckable);
}

TEST_F(GridViewTest, ACheckBoxChangesOnlyTheLocalCopy) {
    QueryTableModel model;
    model.setColumns(checkAndText());
    model.setQuery(&query);
    query.open();
    QSignalSpy changed(&model, &QueryTableModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    // Column 1 has no check box, so the change is refused.
    EXPECT_FALSE(model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
    // Field 3 is SEL; the checked state is stored in the query's copy of the row as the integer 1.
    EXPECT_EQ(query.value(2, 3), platform::db::Variant(1));
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole), Qt::Checked);
    // One signal for two calls: the refused change must not announce anything.
    EXPECT_EQ(changed.size(), 1);

    // Opening again reads the table anew. The box comes back unchecked, so the change had never
    // reached the database.
    query.close();
    query.open();
    EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole), Qt::Unchecked);
}

TEST_F(GridViewTest, ViewAndQueryShareTheCurrentRow) {
    GridView view;
    view.setQuery(&query);
    query.open();
    EXPECT_EQ(view.currentIndex().row(), 0);
    // From view to query: selecting a cell moves the query's current row.
    view.setCurrentIndex(view.model()->index(5, 1));
    EXPECT_EQ(query.recNo(), 5);
    // From query to view: row 700 may lie beyond what has been fetched, so the model has to load
    // at least 701 rows before the view can select it. The count can be higher because rows come
    // in batches.
    query.moveTo(700);
    EXPECT_GE(view.model()->rowCount(), 701);
    EXPECT_EQ(view.currentIndex().row(), 700);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(700, {}));
}

TEST_F(GridViewTest, FooterSummariesCountWithoutReadingEveryRow) {
    GridView counted;
    counted.setQuery(&query);
    counted.setFooterSummaries({{0, SummaryKind::Count, "Total:,0"}});
    query.open();
    // The count covers all 1235 rows although the query has not fetched them all.
    EXPECT_EQ(counted.footerText(0), "Total:1.235");
    EXPECT_FALSE(query.allFetched());

    GridView summed;
    summed.setQuery(&query);
    summed.setFooterSummaries({{2, SummaryKind::Sum, ",0.00"}, {0, SummaryKind::Max, "Máx. 0"}});
    // The query was already open when this grid was attached; opening it again lets the grid
    // compute its footer with the summaries set.
    query.close();
    query.open();
    // The numbers 1 to 1234 add up to 761995, and half of that is 380997.5. The NULL row adds
    // nothing.
    EXPECT_EQ(summed.footerText(2), "380.997,50");
    EXPECT_EQ(summed.footerText(0), "Máx. 1234");
    EXPECT_EQ(summed.footerText(1), "");
}

TEST(GridSummary, FormatsLikeTheGridFooter) {
    // The comma in a format asks for thousands groups and the point marks the decimals; both are
    // printed in the regional form. Without the comma 1234.5 gives "1234,50", and other text is
    // kept as it is.
    const std::tuple<QString, double, QString> cases[] = {
        {"Total:,0", 3, "Total:3"},     {"Total:,0", 1234, "Total:1.234"},
        {"0.00", 1234.5, "1234,50"},    {"Soma: ,0.00", 1234.5, "Soma: 1.234,50"},
        {",0", -1234567, "-1.234.567"},
    };
    for (const auto& [format, value, expected] : cases)
        EXPECT_EQ(platform::ui::formatSummary(format, value), expected) << format.toStdString();
}

TEST_F(GridViewTest, CustomColoursAreWhatIsDrawn) {
    GridView view;
    view.setQuery(&query);
    // Selection is tested before the row number, so a selected row 1 would be blue, not red. An
    // empty result leaves the cell with its normal colours.
    view.setCustomDrawCell([](int row, int, bool selected) -> std::optional<CellColors> {
        if (selected)
            return CellColors{Qt::white, QColor(10, 36, 106)};
        if (row == 1)
            return CellColors{Qt::black, QColor(255, 0, 0)};
        return std::nullopt;
    });
    view.resize(400, 300);
    view.show();
    query.open();
    // Lets the pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    // Samples 3 pixels inside the right edge, where the left-aligned text of column 1 does not
    // reach, so the colour is the background.
    auto pixelRightOf = [&](int row) {
        const QRect cell = view.visualRect(view.model()->index(row, 1));
        return image.pixelColor(cell.right() - 3, cell.center().y());
    };
    // Row 0 is the current row after opening, so it is drawn in the selected colours.
    EXPECT_EQ(pixelRightOf(0), QColor(10, 36, 106));
    EXPECT_EQ(pixelRightOf(1), QColor(255, 0, 0));
    EXPECT_EQ(view.cellColors(2, 1), std::nullopt);
    EXPECT_EQ(view.cellColors(0, 1)->background, QColor(10, 36, 106));
}

TEST_F(GridViewTest, TitleClicksAndTheEmptyGridText) {
    GridView view;
    view.setQuery(&query);
    view.resize(400, 300);
    view.show();
    query.open();
    QSignalSpy clicked(&view, &GridView::titleClicked);
    QHeaderView* header = view.horizontalHeader();
    // The position is measured in the header's viewport, 4 pixels into section 2, so the signal
    // must carry column 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 4, 4));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);

    EXPECT_EQ(GridView::noDataText(), "<Nenhum registro>");
    QTemporaryDir folder;
    const QString path = folder.filePath("traducao.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Languages]\n0=English\n1=Português\n[1]\nGridNoData=<Sem dados>\n");
    file.close();
    auto& localizer = platform::ui::Localizer::instance();
    ASSERT_TRUE(localizer.load(path));
    localizer.setLanguage(1);
    localizer.setActive(true);
    EXPECT_EQ(GridView::noDataText(), "<Sem dados>");
    // The Localizer is shared by the whole process; clearing it brings the built-in texts back for
    // later tests.
    localizer.clear();
}
