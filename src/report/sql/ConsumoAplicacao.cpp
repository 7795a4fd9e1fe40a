/*
 * Builds the SQL for receiving items applied directly to a cost object, as lines of text that
 * ConsumoRamos wraps in the inline view V. aplicacaoDireta chooses between one select and two
 * joined by UNION ALL, and subSelecao writes each from a type condition, an anchor and a price
 * expression. The aliases given here are the names the outer branch reads through V, so both sides
 * must change together. Nothing is executed; the bind names stay in the text.
 */
#include "ConsumoPartes.h"

namespace ConsumoSql::partes {

namespace {

enum class Ancora { Material, ItemEntrada };

// The warehouse on which the company and the apportionment are read: the material's own or
// the receiving item's.
QStringList ancoragem(Ancora ancora) {
    // The material's anchor ties the receiving item to the apportionment by note and material
    // only, the item's anchor by warehouse as well. The choice therefore affects which rows join,
    // not just whose company the filters test.
    if (ancora == Ancora::Material)
        return linhas(R"(
   AND M.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND N.SEQUENCIAL_NOTA_ENTRADA = OC.SEQUENCIAL_NOTA_ENTRADA
   AND M.CODIGO_MATERIAL = OC.CODIGO_MATERIAL
   AND M.CODIGO_ALMOXARIFADO = OC.CODIGO_ALMOXARIFADO)");
    return linhas(R"(
   AND I.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND I.SEQUENCIAL_NOTA_ENTRADA = OC.SEQUENCIAL_NOTA_ENTRADA
   AND I.CODIGO_MATERIAL = OC.CODIGO_MATERIAL
   AND I.CODIGO_ALMOXARIFADO = OC.CODIGO_ALMOXARIFADO)");
}

const char* const kServicos = R"(
   AND M.TIPO_MATERIAL = 'S'
   AND :ADSERVICO = 1)";
// A type other than 'M' and 'S' passes here but not in kMateriaisEServicos. A NULL type passes
// neither, since a comparison with NULL is not true.
const char* const kMateriais = R"(
   AND M.TIPO_MATERIAL <> 'S'
   AND :ADMATERIAL = 1)";
const char* const kMateriaisEServicos = R"(
   AND ((:ADMATERIAL = 1 AND M.TIPO_MATERIAL = 'M') OR (:ADSERVICO = 1 AND M.TIPO_MATERIAL = 'S')))";

// Last receiving price over every company and warehouse.
QString precoGeral() {
    return QStringLiteral(
        "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(OC.CODIGO_MATERIAL, :DATA_FINAL, 0, 0, 'A')");
}

// Last receiving price for the note's company and the warehouse, else over every company.
QString precoDaEmpresa() {
    const QString daEmpresa = QStringLiteral(
        "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :DATA_FINAL, N.CODIGO_EMPRESA, "
        "A.CODIGO_ALMOXARIFADO, 'A')");
    const QString geral = QStringLiteral(
        "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :DATA_FINAL, 0, 0, 'A')");
    // A company price of 0 gives way to the general one: 0 and 7.5 yield 7.5, 6 and 7.5 yield 6. A
    // NULL company price does not match 0 and stays NULL, and aplicacoes then drops the row.
    return QStringLiteral("DECODE(%1, 0, %2, %1)").arg(daEmpresa, geral);
}

QStringList subSelecao(const Variante& variante, const char* tipos, Ancora ancora,
                       const QString& preco) {
    QList<Coluna> colunas = {
        {QStringLiteral("F.CODIGO_FAMILIA"), QStringLiteral("CODIGO_FAMILIA")},
        {QStringLiteral("F.NOME"), QStringLiteral("NOME_FAMILIA")},
        {QStringLiteral("O.DESCRICAO"), QStringLiteral("DESCRICAO_OBJ")},
    };
    // descritivas asks for the classification and the commitment under these same two conditions;
    // they must agree, or the outer select would name a column V does not have.
    if (variante.porObjeto)
        colunas.append({QStringLiteral("O.CLASSIFICACAO"), QStringLiteral("CLASSIFICACAO_OBJETO")});
    if (variante.detalhe)
        colunas.append({QStringLiteral("OC.CODIGO_EMPENHO"), QStringLiteral("CODIGO_EMPENHO")});
    colunas += {
        {QStringLiteral("OC.CODIGO_MATERIAL"), QStringLiteral("CODIGO_MATERIAL")},
        {QStringLiteral("M.NOME"), QStringLiteral("NOME_MATERIAL")},
        {QStringLiteral("M.CODIGO_UNIDADE_MEDIDA"), QStringLiteral("CODIGO_UNIDADE_MEDIDA")},
        {QStringLiteral("I.QUANTIDADE"), QStringLiteral("QUANTIDADE")},
        {QStringLiteral("I.QUANTIDADE * ") + preco, QStringLiteral("VALOR")},
        {QStringLiteral("OC.CODIGO_OBJETO_CUSTO"), QStringLiteral("CODIGO_OBJETO_CUSTO")},
        {QStringLiteral("N.USUARIO"), QStringLiteral("USUARIO")},
        {QStringLiteral("TO_CHAR(N.NOTA_ENTRADA)"), QStringLiteral("DOCUMENTO")},
        {QStringLiteral("N.DATA_ENTRADA"), QStringLiteral("DATA_ENTRADA")},
    };
    QStringList texto = lista(colunas, QStringLiteral("SELECT "), QStringLiteral("       "));
    texto += linhas(R"(
  FROM KORVA_MAT.NOTA_ENTRADA N,
       KORVA_MAT.ITEM_ENTRADA I,
       KORVA_MAT.ALMOXARIFADO A,
       KORVA_MAT.CATEGORIA_NOTA_ENTRADA C,
       KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA OC,
       KORVA_MAT.MATERIAL M,
       KORVA_MAT.FAMILIA F,
       KORVA_GER.OBJETO_CUSTO O,
       KORVA_GER.OBJETO_CUSTO_FUNCIONARIO CFUN,
       KORVA_RH.FUNCIONARIO FUN
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
   AND I.CODIGO_MATERIAL = M.CODIGO_MATERIAL
   AND N.SEQUENCIAL_CATEGORIA_ENTRADA = C.SEQUENCIAL_CATEGORIA_ENTRADA
   AND M.CODIGO_FAMILIA = F.CODIGO_FAMILIA
   AND OC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO)");
    texto += acesso(QStringLiteral("OC.CODIGO_OBJETO_CUSTO"));
    texto += linhas(tipos);
    texto += ancoragem(ancora);
    // Receiving notes take the final day as it stands, without the stock branches' extension.
    texto += linhas(R"(
   AND I.APLICACAO_DIRETA = 1
   AND N.DATA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL)");
    texto += filtros(QStringLiteral("I.CODIGO_ALMOXARIFADO"));
    return texto;
}

} // namespace

QStringList aplicacaoDireta(const Variante& variante) {
    // A listing behind a summary line also has detalhe set, so linha must be tested here to send
    // it on to the selects the summary itself uses.
    if (variante.detalhe && !variante.linha)
        return subSelecao(variante, kMateriaisEServicos,
                          variante.porObjeto ? Ancora::Material : Ancora::ItemEntrada,
                          precoGeral());
    if (variante.porObjeto)
        return subSelecao(variante, kServicos, Ancora::Material, precoDaEmpresa()) +
               QStringList{QStringLiteral("UNION ALL")} +
               subSelecao(variante, kMateriais, Ancora::Material, precoDaEmpresa());
    // The two halves need different anchors, hence two selects. Their type conditions exclude each
    // other, so no item is counted twice, and the shared variant gives both the same columns, as
    // UNION ALL requires.
    return subSelecao(variante, kServicos, Ancora::Material, precoGeral()) +
           QStringList{QStringLiteral("UNION ALL")} +
           subSelecao(variante, kMateriais, Ancora::ItemEntrada, precoGeral());
}

} // namespace ConsumoSql::partes
