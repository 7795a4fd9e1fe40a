/*
 * Checks two SQL routines on the test server, one giving a material's last receiving value and the
 * other its average cost. SetUp inserts the seven receivings before each test, and value() wraps a
 * call in a SELECT and returns its single result. Two tests go through tables of calls and
 * expected values, where nullopt stands for "no value". The other two check that results follow
 * new data and new arguments within one statement.
 */
#include "ServerFixture.h"

#include <cmath>
#include <optional>

namespace {

// Receivings of material 100 (day numbers; company 1 owns warehouses 10 and 11):
// note 1  day 45000.25 company 1 wh 10  qty 10  unit 2.00
// note 2  day 45010.50 company 1 wh 10  qty 30  unit 4.00
// note 3  day 45020.00 company 2 wh 20  qty  5  unit 7.00
// note 4  day 45030.90 company 1 wh 10  qty  2  unit 9.00  applied directly
// note 5  day 45030.20 company 1 wh 10  qty  1  no unit value
// note 6  day 45040.00 company 1 wh 11  qty  4  unit 5.50
// note 7  day 45040.00 company 1 wh 10  qty  6  unit 6.00
class ValuationRoutinesTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, "
             "DATA_ENTRADA, CODIGO_EMPRESA) VALUES "
             "(1, 501, 45000.25, 1), (2, 502, 45010.5, 1), (3, 503, 45020, 2), "
             "(4, 504, 45030.9, 1), (5, 505, 45030.2, 1), (6, 506, 45040, 1), "
             "(7, 507, 45040, 1);"
             "INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
             "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES "
             "(1, 100, 10, 10, 2.0, 0), (2, 100, 10, 30, 4.0, 0), (3, 100, 20, 5, 7.0, 0), "
             "(4, 100, 10, 2, 9.0, 1), (5, 100, 10, 1, NULL, 0), (6, 100, 11, 4, 5.5, 0), "
             "(7, 100, 10, 6, 6.0, 0)");
    }

    std::optional<double> value(const QString& call) {
        const QVariant result = scalar("SELECT " + call);
        if (!result.isValid())
            return std::nullopt;
        return result.toDouble();
    }
};

struct Case {
    const char* call;
    std::optional<double> expected;
};

} // namespace

TEST_F(ValuationRoutinesTest, LastReceivingInItsThreeCallForms) {
    // The day argument covers its whole day: 45010 already finds note 2 at 45010.50, while 45009
    // still gives note 1's 2.00. Zero for company or warehouse means no filter, so day 45025 gives
    // company 2's 7.00, but 4.00 when limited to company 1. On day 45035, 'E' passes over note 4,
    // applied directly, and the unvalued note 5 is skipped too, which leads back to note 3. Notes
    // 6 and 7 share the same moment, and the one with the higher sequence number wins: 6.00.
    const Case cases[] = {
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 44999)", std::nullopt},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45000)", 2.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45009)", 2.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45010)", 4.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45025)", 7.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45025, 0, 0, 'A')", 7.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45025, 1, 0, 'A')", 4.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45035)", 9.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45035, 0, 0, 'E')", 7.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45040)", 6.0},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45040, 1, 11, 'A')", 5.5},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45040, 2, 10, 'A')", std::nullopt},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(999, 45040)", std::nullopt},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(NULL, 45040)", std::nullopt},
        {"\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, NULL)", std::nullopt},
    };
    // The expected values are the very unit values inserted, with no arithmetic on them, so exact
    // comparison works; nullopt equals only nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(value(QString::fromLatin1(c.call)), c.expected) << c.call;
}

TEST_F(ValuationRoutinesTest, AverageCostWeighsTheCompanysStockReceivings) {
    // A company's warehouses are averaged together: on day 45040 company 1 counts note 6 from
    // warehouse 11 beside those from warehouse 10. A NULL company gives no value instead of an
    // average over all companies.
    const Case cases[] = {
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45005, 1)", 2.0},
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45015, 1)", 3.5},  // (20 + 120) / 40
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45035, 1)", 3.5},  // direct and unvalued left out
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45040, 1)", 3.96}, // (140 + 22 + 36) / 50
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45040, 2)", 7.0},
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 44000, 1)", std::nullopt},
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45040, 3)", std::nullopt},
        {"\"KORVA_MAT.CUSTO_MEDIO\"(100, 45040, NULL)", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto result = value(QString::fromLatin1(c.call));
        // Presence must agree before either optional is dereferenced, so a mismatch ends the test
        // here.
        ASSERT_EQ(result.has_value(), c.expected.has_value()) << c.call;
        if (result) {
            EXPECT_NEAR(*result, *c.expected, 1e-9) << c.call;
        }
    }
}

TEST_F(ValuationRoutinesTest, ResultsFollowChangesOfTheData) {
    EXPECT_NEAR(*value("\"KORVA_MAT.CUSTO_MEDIO\"(100, 45041, 1)"), 3.96, 1e-9);
    EXPECT_EQ(value("\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45041)"), 6.0);
    // The calls before and after this insert are the same text, so a result remembered from the
    // first round would fail the second. The insert omits APLICACAO_DIRETA, and the expected
    // average needs the row counted as stock: 198 + 50 × 1.04 = 250 over 50 + 50 units.
    exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, "
         "DATA_ENTRADA, CODIGO_EMPRESA) VALUES (8, 508, 45041, 1);"
         "INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
         "CODIGO_ALMOXARIFADO, QUANTIDADE, VALOR_UNITARIO) VALUES (8, 100, 10, 50, 1.04)");
    EXPECT_NEAR(*value("\"KORVA_MAT.CUSTO_MEDIO\"(100, 45041, 1)"), 2.5, 1e-9); // 250 / 100
    EXPECT_EQ(value("\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, 45041)"), 1.04);
}

TEST_F(ValuationRoutinesTest, RoutinesServeEveryRowOfAStatement) {
    // Each row passes another day: 2.00 + 4.00 + 6.00 = 12. A result kept from the first row would
    // give 6 instead.
    exec("CREATE TEMP TABLE DIAS(DIA); INSERT INTO DIAS VALUES (45000), (45010), (45040)");
    EXPECT_NEAR(
        scalar("SELECT SUM(\"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(100, DIA)) FROM DIAS").toDouble(),
        12.0, 1e-9);
}
