#include "DialectFixture.h"

namespace {

// The cost-object tree: 1 > 2 > 4 > 5, 1 > 3; 6 alone; 7 and 8 parents of each other, 9 below 7.
class ConnectBy : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO INTEGER PRIMARY KEY, "
               "DESCRICAO TEXT, CODIGO_OBJETO_CUSTO_PAI INTEGER);"
               "INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (1, 'Um', NULL), (2, 'Dois', 1), "
               "(3, 'Três', 1), (4, 'Quatro', 2), (5, 'Cinco', 4), (6, 'Seis', NULL), "
               "(7, 'Sete', 8), (8, 'Oito', 7), (9, 'Nove', 7);"
               "CREATE TABLE KORVA.CLAUSULA_IN(CHAVE INTEGER, NUMERO NUMBER, DATA DATE, "
               "CARACTER TEXT)");
    }

    void stage(std::initializer_list<int> codes) {
        sqlite("DELETE FROM KORVA.CLAUSULA_IN");
        for (int code : codes)
            sqlite("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (1, " +
                   std::to_string(code) + ")");
    }

    // The consumption statements' cost-object scope, as a list of the codes in scope.
    Rows scope(int todos, const char* incluirFilhos) {
        return rows(scopeSql(), {{"todos_obj_custo", todos}, {"incluir_filhos", incluirFilhos}});
    }

    static std::string scopeSql() {
        return "SELECT X.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO X WHERE "
               "((:TODOS_OBJ_CUSTO = 0 AND X.CODIGO_OBJETO_CUSTO IN ("
               "SELECT OB.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO OB "
               "WHERE OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE "
               "= "
               "1) "
               "AND :INCLUIR_FILHOS = 'N' "
               "UNION ALL "
               "SELECT OB.CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO OB "
               "WHERE :INCLUIR_FILHOS = 'S' "
               "START WITH OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE "
               "CHAVE = 1) CONNECT BY PRIOR OB.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO_PAI)) "
               "OR (:TODOS_OBJ_CUSTO = 1)) ORDER BY 1";
    }
};

TEST_F(ConnectBy, WalksEveryDescendantAndRefusesALoop) {
    const struct {
        std::initializer_list<int> staged;
        int todos;
        const char* children;
        Rows expected;
    } cases[] = {
        {{2}, 0, "S", {{"2"}, {"4"}, {"5"}}},
        {{2}, 0, "N", {{"2"}}},
        {{1, 2}, 0, "S", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}}},
        {{2, 4}, 0, "N", {{"2"}, {"4"}}},
        {{42}, 0, "S", {}},
        {{}, 0, "S", {}},
        {{}, 1, "N", {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}}},
    };
    for (const auto& c : cases) {
        stage(c.staged);
        EXPECT_EQ(scope(c.todos, c.children), c.expected)
            << "staged " << c.staged.size() << " codes, todos " << c.todos << ", filhos "
            << c.children;
    }
    // 7 and 8 are each other's parent: Oracle stops the statement (Hierarchical Queries).
    stage({7});
    EXPECT_EQ(failure(scopeSql(), {{"todos_obj_custo", 0}, {"incluir_filhos", "S"}})
                  .rfind("ORA-01436", 0),
              0u);
}

TEST_F(ConnectBy, FiltersTheWalkedRowsAndWalksEitherWay) {
    const struct {
        const char* oracle;
        Rows expected;
    } cases[] = {
        // WHERE filters after the walk: 5 is still reached through the filtered 4.
        {"SELECT CODIGO_OBJETO_CUSTO FROM KORVA_GER.OBJETO_CUSTO WHERE DESCRICAO <> 'Quatro' "
         "START WITH CODIGO_OBJETO_CUSTO = 2 CONNECT BY PRIOR CODIGO_OBJETO_CUSTO = "
         "CODIGO_OBJETO_CUSTO_PAI ORDER BY 1",
         {{"2"}, {"5"}}},
        // Up the tree, CONNECT BY before START WITH, NOCYCLE accepted.
        {"SELECT o.descricao FROM korva_ger.objeto_custo o CONNECT BY NOCYCLE "
         "o.codigo_objeto_custo = PRIOR o.codigo_objeto_custo_pai START WITH "
         "o.codigo_objeto_custo = :codigo ORDER BY o.codigo_objeto_custo",
         {{"Um"}, {"Dois"}, {"Quatro"}, {"Cinco"}}},
        // NOCYCLE: 8, 7 below it and 9 below 7; 8 again below 7 is left out.
        {"SELECT COUNT(*) FROM KORVA_GER.OBJETO_CUSTO OB START WITH OB.CODIGO_OBJETO_CUSTO = 8 "
         "CONNECT BY NOCYCLE PRIOR OB.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO_PAI",
         {{"3"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.oracle, {{"CODIGO", 5}}), c.expected) << c.oracle;
}

TEST_F(ConnectBy, CountsOnTheServer) {
    EXPECT_EQ(connection->count("SELECT * FROM KORVA_GER.OBJETO_CUSTO START WITH "
                                "CODIGO_OBJETO_CUSTO = 1 CONNECT BY PRIOR CODIGO_OBJETO_CUSTO = "
                                "CODIGO_OBJETO_CUSTO_PAI",
                                {}),
              5);
}

TEST_F(ConnectBy, RefusesWhatItDoesNotWalk) {
    for (const char* oracle :
         {"SELECT 1 FROM (SELECT * FROM KORVA_GER.OBJETO_CUSTO) O START WITH "
          "O.CODIGO_OBJETO_CUSTO = 1 CONNECT BY PRIOR O.CODIGO_OBJETO_CUSTO = "
          "O.CODIGO_OBJETO_CUSTO_PAI",
          "SELECT 1 FROM KORVA_GER.OBJETO_CUSTO START WITH CODIGO_OBJETO_CUSTO = 1",
          "SELECT 1 FROM KORVA_GER.OBJETO_CUSTO A, DUAL START WITH A.CODIGO_OBJETO_CUSTO = 1 "
          "CONNECT BY PRIOR A.CODIGO_OBJETO_CUSTO = A.CODIGO_OBJETO_CUSTO_PAI",
          "SELECT 1 FROM KORVA_GER.OBJETO_CUSTO CONNECT BY CODIGO_OBJETO_CUSTO = 1"}) {
        const std::string message = failure(oracle);
        EXPECT_EQ(message.rfind("ORA-00900: construção não suportada: ", 0), 0u) << message;
    }
}

} // namespace
