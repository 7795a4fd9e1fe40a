/*
 * Checks how Oracle's (+) outer joins become SQLite LEFT JOINs. One test runs statements over a
 * small set of tables and compares rows, one compares the translated text to pin the join order,
 * and one expects translation to throw for combinations that are not allowed. The row tests depend
 * on the exact data that SetUp inserts, so a changed row there changes expected results below.
 */
#include "DialectFixture.h"

namespace {

// Product requisition items, their product ledger entries (CP) and the stock ledger (C):
// item 1 reaches C through CP, item 2 has a CP entry without stock entry, item 3 none at all.
class OuterJoin : public DialectTest {
protected:
    // The schemas KORVA_VEN, KORVA_MAT and KORVA_GER are named here but not created, so they must
    // exist once the base SetUp has returned.
    void SetUp() override {
        DialectTest::SetUp();
        // Item 4 repeats the ledger entry and commitment of item 1 with the opposite quantity.
        // Commitment 7 therefore sums to 2 + -2 = 0 and is dropped by QUANTIDADE <> 0, and both
        // items survive a filter on the matched stock entry.
        sqlite("CREATE TABLE KORVA_VEN.REQUISICAO_PRODUTO_ITEM(ID INTEGER, "
               "SEQUENCIAL_CONTA_CORRENTE INTEGER, CODIGO_EMPENHO INTEGER, QUANTIDADE REAL);"
               "INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO_ITEM VALUES "
               "(1, 100, 7, 2), (2, 200, NULL, 3), (3, NULL, 8, 4), (4, 100, 7, -2);"
               "CREATE TABLE KORVA_VEN.CONTA_CORRENTE_PRODUTO(SEQUENCIAL_CONTA_CORRENTE INTEGER, "
               "CONTA_CORRENTE_ESTOQUE INTEGER);"
               "INSERT INTO KORVA_VEN.CONTA_CORRENTE_PRODUTO VALUES (100, 1000), (200, 2000);"
               "CREATE TABLE KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE(SEQUENCIAL_MATERIAL INTEGER, "
               "DOCUMENTO TEXT, VALOR_UNITARIO REAL, TIPO TEXT);"
               "INSERT INTO KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE VALUES (1000, 'DOC-A', 5, 'S');"
               "CREATE TABLE KORVA_GER.EMPENHO(CODIGO_EMPENHO INTEGER, DESCRICAO TEXT);"
               "INSERT INTO KORVA_GER.EMPENHO VALUES (7, 'Obra')");
    }
};

TEST_F(OuterJoin, FollowsChainsAndConstantConditions) {
    // A two-step chain: CP is optional for IP, and C is optional for CP. Item 2 goes 200 to 2000
    // and finds no stock entry, so its C columns are NULL while the item stays.
    const char* const chain = "CP.SEQUENCIAL_CONTA_CORRENTE(+) = IP.SEQUENCIAL_CONTA_CORRENTE "
                              "AND C.SEQUENCIAL_MATERIAL(+) = CP.CONTA_CORRENTE_ESTOQUE";
    // In the UNION ALL case the marked IP.ID(+) = 4 has to act inside the join: commitment 7
    // matches items 1 and 4, and without that condition Obra would come out twice. The first part
    // reaches DOC-A because 100 * 10 = 1000.
    const struct {
        std::string oracle;
        Rows expected;
    } cases[] = {
        {std::string("SELECT IP.ID, NVL(C.DOCUMENTO, 'sem'), C.VALOR_UNITARIO "
                     "FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP, "
                     "KORVA_VEN.CONTA_CORRENTE_PRODUTO CP, KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C "
                     "WHERE IP.ID < 4 AND ") +
             chain + " ORDER BY IP.ID",
         {{"1", "DOC-A", "5"}, {"2", "sem", "NULL"}, {"3", "sem", "NULL"}}},
        // Tables listed with the outer ones first; the join order follows the conditions.
        {std::string("SELECT IP.ID, C.DOCUMENTO FROM KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C, "
                     "KORVA_VEN.CONTA_CORRENTE_PRODUTO CP, "
                     "KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP WHERE ") +
             chain + " AND IP.ID < 3 ORDER BY IP.ID",
         {{"1", "DOC-A"}, {"2", "NULL"}}},
        // A constant on the outer table belongs to the join: the item stays, unmatched.
        {std::string("SELECT IP.ID, C.DOCUMENTO FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP, "
                     "KORVA_VEN.CONTA_CORRENTE_PRODUTO CP, KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C "
                     "WHERE ") +
             chain + " AND C.TIPO(+) = 'E' AND IP.ID = 1",
         {{"1", "NULL"}}},
        // Without the marker the same condition filters after the join, as in Oracle.
        {std::string("SELECT IP.ID FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP, "
                     "KORVA_VEN.CONTA_CORRENTE_PRODUTO CP, KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C "
                     "WHERE ") +
             chain + " AND C.TIPO = 'S' ORDER BY IP.ID",
         {{"1"}, {"4"}}},
        // The outermost level joined to the commitments of an aggregated inline view.
        {"SELECT W.*, E.DESCRICAO DESC_EMPENHO FROM (SELECT Z.CODIGO_EMPENHO, "
         "SUM(Z.QUANTIDADE) QUANTIDADE FROM KORVA_VEN.REQUISICAO_PRODUTO_ITEM Z "
         "GROUP BY Z.CODIGO_EMPENHO) W, KORVA_GER.EMPENHO E WHERE W.QUANTIDADE <> 0 "
         "AND W.CODIGO_EMPENHO = E.CODIGO_EMPENHO(+) ORDER BY W.CODIGO_EMPENHO",
         {{"8", "4", "NULL"}, {"NULL", "3", "NULL"}}},
        // Each part of a UNION ALL inside an inline view keeps its own joins.
        {"SELECT V.ID, V.DOC FROM (SELECT IP.ID, C.DOCUMENTO DOC FROM "
         "KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP, KORVA_MAT.V_CONTA_CORRENTE_ESTOQUE C "
         "WHERE C.SEQUENCIAL_MATERIAL(+) = IP.SEQUENCIAL_CONTA_CORRENTE * 10 AND IP.ID = 1 "
         "UNION ALL SELECT E.CODIGO_EMPENHO, E.DESCRICAO FROM KORVA_GER.EMPENHO E, "
         "KORVA_VEN.REQUISICAO_PRODUTO_ITEM IP WHERE IP.CODIGO_EMPENHO(+) = E.CODIGO_EMPENHO "
         "AND IP.ID(+) = 4) V ORDER BY 1",
         {{"1", "DOC-A"}, {"7", "Obra"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.oracle), c.expected) << c.oracle;
}

TEST_F(OuterJoin, JoinsTheOuterTablesAfterTheirDependencies) {
    // FROM lists the tables in the reverse of the order needed. C refers to CP and CP refers to
    // IP, so IP must come first and C last, or an ON clause would name a table not joined yet. The
    // unmarked IP.Q > 0 remains in WHERE.
    EXPECT_EQ(translate("SELECT 1 FROM C3 C, CP2 CP, IP1 IP WHERE C.S(+) = CP.E "
                        "AND CP.S(+) = IP.S AND IP.Q > 0"),
              std::vector<std::string>({"SELECT 1 FROM IP1 IP LEFT JOIN CP2 CP ON CP.S = IP.S "
                                        "LEFT JOIN C3 C ON C.S = CP.E WHERE IP.Q > 0"}));
}

TEST_F(OuterJoin, RefusesWhatOracleRefuses) {
    // In order: markers on both sides of one comparison, a marker under OR, two tables each
    // optional to the other (no valid join order), a marked column without its table alias, and
    // markers mixed with an explicit JOIN.
    const struct {
        const char* oracle;
        const char* message;
    } cases[] = {
        {"SELECT 1 FROM A, B WHERE A.X(+) = B.Y(+)", "ORA-01468"},
        {"SELECT 1 FROM A, B WHERE A.X(+) = B.Y OR A.Z = 1", "ORA-01719"},
        {"SELECT 1 FROM A, B, C WHERE A.X(+) = B.Y AND B.Z(+) = A.W AND C.Q = 1", "ORA-01416"},
        {"SELECT 1 FROM A, B WHERE X(+) = B.Y", "ORA-00900"},
        {"SELECT 1 FROM A JOIN B ON A.X = B.X, C WHERE C.X(+) = A.X", "ORA-00900"},
    };
    for (const auto& c : cases) {
        try {
            translate(c.oracle);
            // Reached when translate returns instead of throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.oracle;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
