// The company list, the cost-object check and the columns the layouts read.
#include "ConsumoFixture.h"
#include "report/sql/ConsumoSql.h"

// Rows are compared by position, so both the set and the sequence are checked. The expected list
// ascends by code and also, in byte order, by label: a space sorts ahead of "(" and of "#". In the
// labels the blank before 01 is the sign position of the number format, and a number too wide
// fills all three positions with #.
TEST_F(ConsumoFixture, ListaDeEmpresasPermitidasComTodasPrimeiro) {
    // Company 3 is not the user's; 100 does not fit the '00' format.
    const auto linhas = abre(ConsumoSql::empresa());
    const QList<std::pair<qint64, QString>> esperadas = {
        {0, " <Todas>"}, {1, "( 01) Alfa Ltda"}, {7, "( 07) Beta S/A"}, {100, "(###) Gama Ind"}};
    // Must stop the test on a mismatch, because the loop below indexes linhas by the expected
    // count and a shorter result would be read past its end.
    ASSERT_EQ(linhas.size(), static_cast<size_t>(esperadas.size()));
    for (qsizetype i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(linhas[i].value("CODIGO_EMPRESA").toInt64(), esperadas[i].first);
        EXPECT_EQ(linhas[i].value("RAZAO_SOCIAL").toString(), esperadas[i].second);
    }
}

// The result carries one row per link between the user and the cost object, not one per object: 5
// reaches DEMO through employees 1 and 2 and gives 2 rows. Another user's object (4) and a code
// that does not exist (99) both give none, so a caller cannot tell them apart by the row count.
TEST_F(ConsumoFixture, ValidaObjetoCustoPelosVinculosDoUsuario) {
    struct Caso {
        const char* codigo; // as typed
        size_t linhas;
        const char* descricao;
    };
    const Caso casos[] = {
        {"1", 1, "Fábrica"}, {"002", 1, "Linha 1"}, {"5", 2, "Almoxarifado Central"},
        {"4", 0, nullptr},   {"99", 0, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        platform::db::Query query;
        query.setSql(ConsumoSql::validaObjetoCusto());
        // Bound as text, exactly as typed, so the statement itself has to match by number: "002"
        // must find code 2.
        query.paramByName("codigo_objeto_custo").setAsString(caso.codigo);
        query.open();
        EXPECT_EQ(query.recordCount(), static_cast<qint64>(caso.linhas));
        // Cases without rows have a null descricao and leave no record to read, so the fields are
        // compared only when one is expected.
        if (caso.linhas > 0) {
            // The typed text is turned into a number in base 10, so "002" is compared as 2.
            // Nothing advances the query, so for code 5 the second row is counted but its fields
            // are not compared.
            EXPECT_EQ(query.fieldByName("codigo_objeto_custo").asInteger(),
                      QString(caso.codigo).toLongLong());
            EXPECT_EQ(query.fieldByName("descricao").asString(), caso.descricao);
        }
    }
}

// List equality covers names, count and order, so moving, adding or renaming a column in a
// statement fails here even when its data stays right. Letter case does not matter, since colunas
// returns the names in upper case.
TEST_F(ConsumoFixture, ColunasNaOrdemQueOsLayoutsLeem) {
    // The family-first lists have no CODIGO_OBJETO_CUSTO; the code is available there only as the
    // prefix of DESC_OBJETO_CUSTO.
    const QStringList relatorio = {
        "TIPO",           "DOCUMENTO",         "USUARIO",         "CODIGO_FAMILIA",
        "DESC_FAMILIA",   "DESC_OBJETO_CUSTO", "CODIGO_MATERIAL", "DESC_MATERIAL",
        "UND_MATERIAL",   "QUANTIDADE",        "VALOR",           "VALOR_UNITARIO_MEDIO",
        "P_DATA_INICIAL", "P_DATA_FINAL",      "DESC_TIPO",       "DATA_ENTRADA"};
    // Besides the extra object columns, DESC_TIPO comes before the two period columns here and
    // after them in the family-first lists.
    const QStringList objetoCusto = {"TIPO",
                                     "DOCUMENTO",
                                     "USUARIO",
                                     "CODIGO_OBJETO_CUSTO",
                                     "DESC_OBJETO_CUSTO",
                                     "CLASSIFICACAO_OBJETO",
                                     "CODIGO_FAMILIA",
                                     "DESC_FAMILIA",
                                     "CODIGO_MATERIAL",
                                     "DESC_MATERIAL",
                                     "UND_MATERIAL",
                                     "QUANTIDADE",
                                     "VALOR",
                                     "VALOR_UNITARIO_MEDIO",
                                     "DESC_TIPO",
                                     "P_DATA_INICIAL",
                                     "P_DATA_FINAL",
                                     "DATA_ENTRADA"};
    // Equals the family-first summary with CODIGO_EMPENHO inserted before CODIGO_MATERIAL and
    // DESC_EMPENHO appended, 18 columns instead of 16.
    const QStringList detalhe = {"TIPO",
                                 "DOCUMENTO",
                                 "USUARIO",
                                 "CODIGO_FAMILIA",
                                 "DESC_FAMILIA",
                                 "DESC_OBJETO_CUSTO",
                                 "CODIGO_EMPENHO",
                                 "CODIGO_MATERIAL",
                                 "DESC_MATERIAL",
                                 "UND_MATERIAL",
                                 "QUANTIDADE",
                                 "VALOR",
                                 "VALOR_UNITARIO_MEDIO",
                                 "P_DATA_INICIAL",
                                 "P_DATA_FINAL",
                                 "DESC_TIPO",
                                 "DATA_ENTRADA",
                                 "DESC_EMPENHO"};
    // The same two additions to the object-first summary, with CODIGO_EMPENHO placed before
    // CODIGO_FAMILIA: 20 columns instead of 18.
    const QStringList objetoCustoDetalhe = {"TIPO",
                                            "DOCUMENTO",
                                            "USUARIO",
                                            "CODIGO_OBJETO_CUSTO",
                                            "DESC_OBJETO_CUSTO",
                                            "CLASSIFICACAO_OBJETO",
                                            "CODIGO_EMPENHO",
                                            "CODIGO_FAMILIA",
                                            "DESC_FAMILIA",
                                            "CODIGO_MATERIAL",
                                            "DESC_MATERIAL",
                                            "UND_MATERIAL",
                                            "QUANTIDADE",
                                            "VALOR",
                                            "VALOR_UNITARIO_MEDIO",
                                            "DESC_TIPO",
                                            "P_DATA_INICIAL",
                                            "P_DATA_FINAL",
                                            "DATA_ENTRADA",
                                            "DESC_EMPENHO"};
    EXPECT_EQ(colunas(ConsumoSql::relatorio()), relatorio);
    EXPECT_EQ(colunas(ConsumoSql::relatorioObjetoCusto()), objetoCusto);
    EXPECT_EQ(colunas(ConsumoSql::relatorioDetalhe()), detalhe);
    EXPECT_EQ(colunas(ConsumoSql::relatorioObjetoCustoDetalhe()), objetoCustoDetalhe);
}

// Only the first line of each text is examined, and the trailing space in the prefix requires the
// select list to begin on that same line.
TEST_F(ConsumoFixture, NumeroDoProgramaLogoAposOPrimeiroSelect) {
    for (const QStringList& sql :
         {ConsumoSql::relatorio(), ConsumoSql::relatorioObjetoCusto(),
          ConsumoSql::relatorioDetalhe(), ConsumoSql::relatorioObjetoCustoDetalhe(),
          ConsumoSql::validaObjetoCusto()})
        EXPECT_TRUE(sql.first().startsWith("SELECT /*PRG# 7823*/ ", Qt::CaseInsensitive))
            << sql.first().toStdString();
    // The lines are joined first, so the mark may not appear anywhere in the company list.
    EXPECT_FALSE(ConsumoSql::empresa().join('\n').contains("PRG#"));
}
