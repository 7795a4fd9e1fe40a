#include "OracleCaseTable.h"

// Hierarchical queries as Oracle's SQL Language Reference describes them ("Hierarchical
// Queries", "Hierarchical Query Pseudocolumns: LEVEL", "SYS_CONNECT_BY_PATH").
namespace {

// 1 > 2 > 3, 1 > 4; 5 and 6 parents of each other.
class OracleHierarchy : public OracleCases {
protected:
    void SetUp() override {
        OracleCases::SetUp();
        sqlite("CREATE TABLE KORVA_GER.NO(ID INTEGER PRIMARY KEY, PAI INTEGER, NOME TEXT);"
               "INSERT INTO KORVA_GER.NO VALUES (1, NULL, 'a'), (2, 1, 'b'), (3, 2, 'c'), "
               "(4, 1, 'd'), (5, 6, 'e'), (6, 5, 'f')");
    }
};

TEST_F(OracleHierarchy, WalksDepthFirstFromEachRoot) {
    // Oracle returns the rows in hierarchical order, each root followed by its descendants; a
    // row under two roots comes once under each; LEVEL is 1 for a root.
    expectAnswers({
        {"SELECT ID, LEVEL, SYS_CONNECT_BY_PATH(NOME, '/') FROM KORVA_GER.NO "
         "START WITH ID IN (1, 2) CONNECT BY PRIOR ID = PAI",
         "1|1|/a;2|2|/a/b;3|3|/a/b/c;4|2|/a/d;2|1|/b;3|2|/b/c"},
        {"SELECT COUNT(*) FROM KORVA_GER.NO START WITH ID IN (1, 2) CONNECT BY PRIOR ID = PAI",
         "6"},
        // LEVEL in the condition limits the walk; in WHERE it filters the walked rows.
        {"SELECT ID FROM KORVA_GER.NO N START WITH N.ID = 1 CONNECT BY PRIOR N.ID = N.PAI "
         "AND LEVEL <= 2",
         "1;2;4"},
        {"SELECT ID FROM KORVA_GER.NO WHERE LEVEL = 2 START WITH ID = 1 CONNECT BY PRIOR ID = PAI "
         "ORDER BY ID",
         "2;4"},
        {"SELECT MAX(LEVEL) FROM KORVA_GER.NO START WITH PAI IS NULL CONNECT BY PRIOR ID = PAI",
         "3"},
        // Up the tree, from a leaf.
        {"SELECT SYS_CONNECT_BY_PATH(ID, '>') FROM KORVA_GER.NO WHERE PAI IS NULL "
         "START WITH ID = 3 CONNECT BY ID = PRIOR PAI",
         ">3>2>1"},
    });
}

TEST_F(OracleHierarchy, StarReadsTheTablesColumnsOnly) {
    auto cursor = connection->query(
        "SELECT * FROM KORVA_GER.NO START WITH ID = 2 CONNECT BY PRIOR ID = PAI", {});
    EXPECT_EQ(cursor->columns(), (QStringList{"ID", "PAI", "NOME"}));
}

TEST_F(OracleHierarchy, ALoopFailsUnlessNocycle) {
    // A row that is its own ancestor: ORA-01436; CONNECT BY NOCYCLE returns the rows and leaves
    // the repeated one out.
    expectAnswers({
        {"SELECT ID FROM KORVA_GER.NO START WITH ID = 5 CONNECT BY PRIOR ID = PAI", "ORA-01436"},
        {"SELECT ID, LEVEL FROM KORVA_GER.NO START WITH ID = 5 CONNECT BY NOCYCLE PRIOR ID = PAI",
         "5|1;6|2"},
        {"SELECT ID FROM KORVA_GER.NO START WITH ID = 1 CONNECT BY PRIOR ID = ID", "ORA-01436"},
    });
}

TEST_F(OracleHierarchy, PseudocolumnsNeedConnectBy) {
    // "Hierarchical Query Pseudocolumns": LEVEL outside a hierarchical query is ORA-01788;
    // SYS_CONNECT_BY_PATH is valid only in hierarchical queries (ORA-30002).
    expectAnswers({
        {"SELECT LEVEL FROM DUAL", "ORA-01788"},
        {"SELECT SYS_CONNECT_BY_PATH(DUMMY, '/') FROM DUAL", "ORA-30002"},
        {"SELECT SYS_CONNECT_BY_PATH(ID) FROM KORVA_GER.NO START WITH ID = 1 "
         "CONNECT BY PRIOR ID = PAI",
         "ORA-00909"},
    });
}

} // namespace
