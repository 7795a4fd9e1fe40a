#include "DialectFixture.h"

#include <QString>
#include <sqlite3.h>

namespace {

class Rewrite : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE KORVA_MAT.MATERIAL(CODIGO_MATERIAL INTEGER, NOME TEXT, "
               "CODIGO_GRUPO INTEGER, PRECO REAL);"
               "INSERT INTO KORVA_MAT.MATERIAL VALUES (1, 'Parafuso', 10, 2.5),"
               "(2, 'porca', NULL, 0.1), (3, 'Arruela', 10, NULL)");
    }

    // The names SQLite gives the columns of a translated statement.
    std::vector<std::string> columnNames(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        std::vector<std::string> names;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            names.emplace_back(sqlite3_column_name(stmt, i));
        sqlite3_finalize(stmt);
        return names;
    }
};

TEST_F(Rewrite, TranslatesTheOracleSpellings) {
    const struct {
        const char* oracle;
        const char* sqlite;
    } cases[] = {
        {"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual",
         "select \"KORVA.PKG_KORVA.GET_EMPRESA\"() EMPRESA from dual"},
        {"SELECT korva.permissao_empresa(E.CODIGO) FROM T E",
         "SELECT \"KORVA.PERMISSAO_EMPRESA\"(E.CODIGO) AS \"KORVA.PERMISSAO_EMPRESA(E.CODIGO)\" "
         "FROM T E"},
        {"SELECT SYSDATE FROM DUAL", "SELECT \"SYSDATE\"() \"SYSDATE\" FROM DUAL"},
        {"SELECT X.\"USER\", USERNAME, \"USER\" FROM T X WHERE A = USER",
         "SELECT X.\"USER\", USERNAME, \"USER\" FROM T X WHERE A = \"USER\"()"},
        {"DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave",
         "DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = :CHAVE"},
        {"delete korva.t k where k.a = 1", "delete FROM korva.t AS k where k.a = 1"},
        {"SELECT A FROM T ORDER BY A DESC, B, C NULLS FIRST",
         "SELECT A FROM T ORDER BY A DESC NULLS FIRST, B NULLS LAST, C NULLS FIRST"},
        {"SELECT A FROM T MINUS SELECT B FROM U", "SELECT A FROM T EXCEPT SELECT B FROM U"},
        {"SELECT NVL(A, 0) / 2 FROM T",
         "SELECT ORA_DIV(COALESCE(A, 0), 2) AS \"NVL(A,0)/2\" FROM T"},
        {"SELECT DECODE(:TIPO, 0, NULL, R.TIPO) FROM R",
         "SELECT (CASE ORA_COMPARAND(:TIPO) WHEN 0 THEN NULL ELSE R.TIPO END) AS "
         "\"DECODE(:TIPO,0,NULL,R.TIPO)\" FROM R"},
        {"SELECT A || ' - ' || B FROM T", "SELECT ORA_CONCAT(A, ' - ', B) AS \"A||'-'||B\" FROM T"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> steps = translate(c.oracle);
        ASSERT_EQ(steps.size(), 1u) << c.oracle;
        EXPECT_EQ(steps[0], c.sqlite) << c.oracle;
    }
}

TEST_F(Rewrite, AnswersAsOracleWould) {
    using platform::db::Variant;
    const struct {
        const char* oracle;
        Rows expected;
        platform::db::ParamValues params = {};
    } cases[] = {
        {"select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual", {{"3"}}},
        {"SELECT korva.pkg_korva.get_empresa() FROM DUAL", {{"3"}}},
        {"SELECT SYSDATE Data FROM DUAL", {{"45000.75"}}},
        {"select user \"USER\" from dual", {{"ANA"}}},
        {"SELECT TRIM(USER), 'USER' || USER FROM DUAL", {{"ANA", "USERANA"}}},
        {"SELECT NOME FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :codigo "
         "OR CODIGO_MATERIAL = :CODIGO + 1 ORDER BY 1",
         {{"Parafuso"}, {"porca"}},
         {{"Codigo", Variant(1)}}},
        {"SELECT DECODE(CODIGO_GRUPO, NULL, 'sem', 10, 'dez', 'outro'), DECODE(CODIGO_GRUPO, 99, "
         "'x') FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_MATERIAL",
         {{"dez", "NULL"}, {"sem", "NULL"}, {"dez", "NULL"}}},
        {"SELECT DECODE(:TIPO, 0, NULL, 'R'), DECODE('A', 'R', 'REQUISIÇÃO', 'D', 'DEVOLUÇÃO', "
         "'A', 'APLICAÇÃO DIRETA', NULL) FROM DUAL",
         {{"NULL", "APLICAÇÃO DIRETA"}},
         {{"TIPO", Variant(0.0)}}},
        {"SELECT NVL(PRECO, 0) FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_MATERIAL",
         {{"2.5"}, {"0.1"}, {"0"}}},
        {"SELECT CODIGO_MATERIAL || ' - ' || NOME, NOME || NULL || '!' FROM KORVA_MAT.MATERIAL "
         "WHERE CODIGO_MATERIAL = 1",
         {{"1 - Parafuso", "Parafuso!"}}},
        {"SELECT NULL || NULL, 7.0 || 'x', 0.5 || '', 2 * 3 || 'x', 'a' || -1 FROM DUAL",
         {{"NULL", "7x", ",5", "6x", "a-1"}}},
        {"SELECT NVL('', 'vazio'), DECODE('', NULL, 'nulo'), 'it''s' FROM DUAL WHERE '' IS NULL",
         {{"vazio", "nulo", "it's"}}},
        {"SELECT 7 / 2, SUM(CODIGO_MATERIAL) / COUNT(*) FROM KORVA_MAT.MATERIAL", {{"3.5", "2"}}},
        {"SELECT CODIGO_GRUPO FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_GRUPO",
         {{"10"}, {"10"}, {"NULL"}}},
        {"SELECT CODIGO_GRUPO FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_GRUPO DESC",
         {{"NULL"}, {"10"}, {"10"}}},
        {"SELECT NOME FROM KORVA_MAT.MATERIAL WHERE NOME LIKE 'p%'", {{"porca"}}},
        {"SELECT CODIGO_MATERIAL FROM KORVA_MAT.MATERIAL MINUS SELECT 2 FROM DUAL ORDER BY 1",
         {{"1"}, {"3"}}},
        {"SELECT * FROM (\nselect codigo_material \"Código\", nome \"Descrição\" from "
         "korva_mat.material UNION ALL SELECT 0 \"Código\", '<Todos>' \"Descrição\" from dual "
         "ORDER BY 1\n)\n/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE :WORD\n"
         "/* Clausula ORDER BY */\nORDER BY \"Código\"",
         {{"1", "Parafuso"}, {"2", "porca"}, {"3", "Arruela"}},
         {{"word", Variant("%A%")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.oracle, c.params), c.expected) << c.oracle;
}

TEST_F(Rewrite, NamesBareCallsAsOracleDoes) {
    auto cursor =
        connection->query("SELECT SYSDATE, USER, KORVA.PKG_KORVA.GET_EMPRESA FROM DUAL", {});
    EXPECT_EQ(cursor->columns(), QStringList({"SYSDATE", "USER", "KORVA.PKG_KORVA.GET_EMPRESA"}));
}

TEST_F(Rewrite, DeletesWithoutFrom) {
    execute("DELETE KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :c", {{"C", 1}});
    execute("delete korva_mat.material m where m.codigo_material = 2");
    EXPECT_EQ(rows("SELECT NOME FROM KORVA_MAT.MATERIAL"), Rows({{"Arruela"}}));
}

TEST_F(Rewrite, DecodeCallsOnlyTheChosenBranch) {
    const std::string sql = "SELECT DECODE(:VALOR, 0, NVL(PRECO, 1), "
                            "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(CODIGO_MATERIAL, SYSDATE)) "
                            "FROM KORVA_MAT.MATERIAL ORDER BY CODIGO_MATERIAL";
    EXPECT_EQ(rows(sql, {{"VALOR", 0}}), Rows({{"2.5"}, {"0.1"}, {"1"}}));
    EXPECT_EQ(priceLookups, 0);
    EXPECT_EQ(rows(sql, {{"VALOR", 1}}), Rows({{"10"}, {"20"}, {"30"}}));
    EXPECT_EQ(priceLookups, 3);
}

} // namespace

// An order over a grouped subquery's keys becomes the grouping's order (NULLs last through an
// IS NULL key), so that SQLite sorts once; any other order stays an ORDER BY.
TEST_F(Rewrite, AnOrderOverAGroupingSortsOnce) {
    const std::string grouped = "(SELECT CODIGO_GRUPO G, NOME, COUNT(*) N FROM KORVA_MAT.MATERIAL "
                                "GROUP BY NOME, CODIGO_GRUPO) W";
    const struct {
        std::string oracle;
        std::string sqlite;
    } cases[] = {
        {"SELECT W.* FROM " + grouped + " ORDER BY W.G, W.NOME NULLS FIRST",
         "SELECT W.* FROM (SELECT CODIGO_GRUPO G, NOME, COUNT(*) N FROM KORVA_MAT.MATERIAL "
         "GROUP BY CODIGO_GRUPO IS NULL, CODIGO_GRUPO, NOME) W"},
        {"SELECT W.NOME, M.PRECO FROM " + grouped +
             ", KORVA_MAT.MATERIAL M WHERE M.NOME(+) = W.NOME ORDER BY W.NOME",
         "SELECT W.NOME, M.PRECO FROM (SELECT CODIGO_GRUPO G, NOME, COUNT(*) N FROM "
         "KORVA_MAT.MATERIAL GROUP BY NOME IS NULL, NOME, CODIGO_GRUPO) W LEFT JOIN "
         "KORVA_MAT.MATERIAL M ON M.NOME = W.NOME"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translate(c.oracle), std::vector<std::string>{c.sqlite}) << c.oracle;
    const std::string kept[] = {
        "SELECT W.* FROM " + grouped + " ORDER BY W.G DESC",
        "SELECT W.* FROM " + grouped + " ORDER BY W.N",
        "SELECT W.* FROM " + grouped + " WHERE W.N > 0 ORDER BY W.G",
        "SELECT W.*, M.PRECO FROM " + grouped + ", KORVA_MAT.MATERIAL M ORDER BY W.G",
        "SELECT COUNT(*) FROM " + grouped + " ORDER BY W.G",
        "SELECT W.* FROM (SELECT G, SUM(N) OVER (ORDER BY N DESC) S FROM (SELECT CODIGO_GRUPO G, "
        "COUNT(*) N FROM KORVA_MAT.MATERIAL GROUP BY CODIGO_GRUPO) GROUP BY G) W ORDER BY W.G",
    };
    for (const std::string& oracle : kept)
        EXPECT_NE(translate(oracle).at(0).find("ORDER BY"), std::string::npos) << oracle;
    EXPECT_EQ(rows("SELECT W.G, W.N FROM " + grouped + " ORDER BY W.G, W.NOME"),
              (Rows{{"10", "1"}, {"10", "1"}, {"NULL", "1"}}));
    EXPECT_EQ(rows("SELECT W.NOME, W.G FROM " + grouped + " ORDER BY W.G NULLS FIRST, W.NOME"),
              (Rows{{"porca", "NULL"}, {"Arruela", "10"}, {"Parafuso", "10"}}));
}

// Grouped in a subquery, as the report's statements are, the grouping goes by one key; its rows
// and their order are those of grouping first and sorting after.
TEST_F(Rewrite, AnOrderOverAGroupedSubqueryIsOneKey) {
    sqlite("INSERT INTO KORVA_MAT.MATERIAL VALUES (4, 'Arruela', 20, 1), (5, 'porca', NULL, 1)");
    const std::string oracle = "SELECT W.* FROM (SELECT Z.G, Z.NOME, COUNT(*) N FROM (SELECT "
                               "CODIGO_GRUPO G, NOME FROM KORVA_MAT.MATERIAL) Z GROUP BY Z.NOME, "
                               "Z.G) W ORDER BY W.G, W.NOME";
    const Rows expected{{"10", "Arruela", "1"},
                        {"10", "Parafuso", "1"},
                        {"20", "Arruela", "1"},
                        {"NULL", "porca", "2"}};
    const std::string sql = translate(oracle).at(0);
    EXPECT_NE(sql.find("(SELECT ORA_GROUP_KEY('LL', Z.G, Z.NOME) ORA_GRUPO, Z.G, Z.NOME FROM"),
              std::string::npos)
        << sql;
    EXPECT_NE(sql.find("GROUP BY Z.ORA_GRUPO"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("ORDER BY"), std::string::npos) << sql;
    EXPECT_EQ(columnNames(sql), (std::vector<std::string>{"G", "NOME", "N"}));
    EXPECT_EQ(rows(oracle), expected);
    // A column named without the alias, or rows filtered before the grouping: the grouping goes
    // by the key itself, with the same rows.
    const std::pair<std::string, std::string> byTheKeyItself[] = {
        {"COUNT(*)", "COUNT(NOME)"}, {") Z GROUP BY", ") Z WHERE Z.NOME <> 'x' GROUP BY"}};
    for (const auto& [from, to] : byTheKeyItself) {
        std::string changed = oracle;
        changed.replace(changed.find(from), from.size(), to);
        EXPECT_NE(translate(changed).at(0).find("GROUP BY ORA_GROUP_KEY('LL', Z.G, Z.NOME)"),
                  std::string::npos)
            << to;
        EXPECT_EQ(rows(changed), expected) << to;
    }
    // A collation is SQLite's alone: refused before any rewrite.
    std::string collated = oracle;
    collated.replace(collated.find("GROUP BY Z.NOME"), 15, "GROUP BY Z.NOME COLLATE NOCASE");
    EXPECT_THROW(translate(collated), std::runtime_error);
}

// A parameter compared with a number goes through ORA_COMPARAND, which answers every comparison
// as the parameter itself would, whatever the host bound.
TEST_F(Rewrite, AParameterComparedWithANumberGivesTheSameAnswers) {
    const std::string oracle =
        "SELECT DECODE(:P, 1, 'um', 'outro'), CASE WHEN :P = 1 THEN 's' ELSE 'n' END, "
        "CASE WHEN 1 <> :P THEN 's' ELSE 'n' END FROM DUAL WHERE :P + 0 = 1 OR 1 = 1";
    const std::string sql = translate(oracle).at(0);
    EXPECT_NE(sql.find("CASE ORA_COMPARAND(:P) WHEN 1"), std::string::npos) << sql;
    EXPECT_NE(sql.find("WHEN ORA_COMPARAND(:P) = 1 THEN"), std::string::npos) << sql;
    EXPECT_NE(sql.find("WHEN 1 <> ORA_COMPARAND(:P) THEN"), std::string::npos) << sql;
    // An operand of + stays as it is.
    EXPECT_NE(sql.find("WHERE ORA_ADD_X(:P, 0) = 1 OR"), std::string::npos) << sql;
    const struct {
        platform::db::Variant value;
        std::vector<std::string> expected;
    } cases[] = {
        {1.0, {"um", "s", "n"}},
        {platform::db::Variant(std::int64_t{1}), {"um", "s", "n"}},
        {1.5, {"outro", "n", "s"}},
        {-0.0, {"outro", "n", "s"}},
        {1e100, {"outro", "n", "s"}},
        {QStringLiteral("1"), {"outro", "n", "s"}},
        {platform::db::Variant::null(), {"outro", "n", "n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(oracle, {{"P", c.value}}), Rows{c.expected})
            << c.value.toString().toStdString();
}

// A UNION ALL under a grouping by one key merges into the key's subquery (no co-routine of its
// own) when the queries over it only sum a column: that column loses its affinity, and the arms
// after the first take their values as the first arm's REAL column makes them. A column they
// compare, group by or show keeps its affinity (RewriteAnswerTest.cpp shows the answers).
TEST_F(Rewrite, AUnionUnderAGroupingMergesWhereOnlySummed) {
    const auto oracle = [](const std::string& columns) {
        return "SELECT W.* FROM (SELECT Z.G, SUM(Z.P) P FROM (SELECT " + columns +
               " FROM (SELECT CODIGO_GRUPO G, PRECO P FROM KORVA_MAT.MATERIAL UNION ALL SELECT "
               "CODIGO_GRUPO, PRECO * 2 FROM KORVA_MAT.MATERIAL) U) Z GROUP BY Z.G) W ORDER BY W.G";
    };
    const auto coroutineU = [this](const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr),
                  SQLITE_OK);
        bool found = false;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            found =
                found || std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) ==
                             "CO-ROUTINE U";
        sqlite3_finalize(stmt);
        return found;
    };
    for (const char* columns : {"U.G, U.P", "U.G, CASE WHEN U.G = '10' THEN U.P END P",
                                "U.G, DECODE(U.G, '10', U.P) P"}) {
        const std::string sql = translate(oracle(columns)).at(0);
        EXPECT_NE(sql.find("SELECT CODIGO_GRUPO G, + PRECO P FROM"), std::string::npos) << sql;
        EXPECT_NE(sql.find("ORA_UNION_VALUE(ORA_MUL(PRECO, 2), 'KORVA_MAT.MATERIAL', 'PRECO')"),
                  std::string::npos)
            << sql;
        EXPECT_FALSE(coroutineU(sql)) << sql;
    }
    // Summed inside a comparison, the column keeps its affinity (and the co-routine).
    const std::string compared = translate(oracle("U.G, DECODE(U.P, 2.5, 1) P")).at(0);
    EXPECT_EQ(compared.find("+ PRECO"), std::string::npos) << compared;
    EXPECT_EQ(rows(oracle("U.G, U.P")), (Rows{{"10", "7.5"}, {"NULL", "0.3"}}));
    EXPECT_EQ(rows(oracle("U.G, DECODE(U.G, '10', U.P) P")),
              (Rows{{"10", "7.5"}, {"NULL", "NULL"}}));
}
