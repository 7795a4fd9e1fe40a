/*
 * Writes the SQL fragments the consumption statements share: descriptive columns, WHERE conditions
 * and the layout of select lists. The condition fragments begin with AND, so they must follow a
 * WHERE that already holds a condition, and they rely on aliases such as M, A, CFUN and FUN that
 * the caller's FROM has to declare. The branches and the outer levels both take their descriptive
 * column names from descritivas, which keeps them in step.
 */
#include "ConsumoPartes.h"

namespace ConsumoSql::partes {

// A level that is not displayed becomes NULL rather than disappearing, so the display options
// never change the column list. The outer GROUP BY then merges the rows that differed only in that
// level.
QList<Coluna> descritivas(const Variante& variante, const Origem& o) {
    const QString objeto = o.codigoObjeto + QStringLiteral(" || ' - ' || ") + o.descricaoObjeto;
    QList<Coluna> colunas;
    if (variante.porObjeto) {
        colunas = {
            {o.objeto, QStringLiteral("CODIGO_OBJETO_CUSTO")},
            {objeto, QStringLiteral("DESC_OBJETO_CUSTO")},
            {o.classificacaoObjeto, QStringLiteral("CLASSIFICACAO_OBJETO")},
        };
        if (variante.detalhe)
            colunas.append({o.empenho, QStringLiteral("CODIGO_EMPENHO")});
        colunas.append({QStringLiteral("DECODE(:EXIBE_FAMILIA, 1, %1, NULL)").arg(o.codigoFamilia),
                        QStringLiteral("CODIGO_FAMILIA")});
        colunas.append({QStringLiteral("DECODE(:EXIBE_FAMILIA, 1, %1, NULL)").arg(o.nomeFamilia),
                        QStringLiteral("DESC_FAMILIA")});
    } else {
        colunas = {
            {o.codigoFamilia, QStringLiteral("CODIGO_FAMILIA")},
            {o.codigoFamilia + QStringLiteral(" || ' - ' || ") + o.nomeFamilia,
             QStringLiteral("DESC_FAMILIA")},
            {QStringLiteral("DECODE(:EXIBE_OBJETO, 1, %1, NULL)").arg(objeto),
             QStringLiteral("DESC_OBJETO_CUSTO")},
        };
        if (variante.detalhe)
            colunas.append({o.empenho, QStringLiteral("CODIGO_EMPENHO")});
    }
    // The material code goes with the material, whatever the valuation: each movement is valued
    // before the grouping, so a summary needs no line per material.
    colunas.append({QStringLiteral("DECODE(:EXIBE_MATERIAL, 1, %1, NULL)").arg(o.codigoMaterial),
                    QStringLiteral("CODIGO_MATERIAL")});
    colunas.append({QStringLiteral("DECODE(:EXIBE_MATERIAL, 1, %1, NULL)").arg(o.nomeMaterial),
                    QStringLiteral("DESC_MATERIAL")});
    colunas.append({QStringLiteral("DECODE(:EXIBE_MATERIAL, 1, %1, NULL)").arg(o.unidadeMaterial),
                    QStringLiteral("UND_MATERIAL")});
    return colunas;
}

QStringList nomesDescritivas(const Variante& variante) {
    QStringList nomes;
    // The names depend on the variant alone, so an empty Origem is enough; the expressions built
    // from it are discarded.
    for (const Coluna& coluna : descritivas(variante, Origem{}))
        nomes.append(coluna.nome);
    return nomes;
}

QStringList filtros(const QString& almoxarifado) {
    // With :CODIGO_FAMILIA at 0 the column is compared with itself; at 12 only family 12 remains.
    // A NULL bind matches no row.
    return linhas(R"(
   AND M.CODIGO_MATERIAL = DECODE(:CODIGO_MATERIAL, 0, M.CODIGO_MATERIAL, :CODIGO_MATERIAL)
   AND %1 = DECODE(:CODIGO_ALMOXARIFADO, 0, %1, :CODIGO_ALMOXARIFADO)
   AND M.CODIGO_FAMILIA = DECODE(:CODIGO_FAMILIA, 0, M.CODIGO_FAMILIA, :CODIGO_FAMILIA)
   AND M.CODIGO_GRUPO = DECODE(:CODIGO_GRUPO, 0, M.CODIGO_GRUPO, :CODIGO_GRUPO)
   AND A.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, A.CODIGO_EMPRESA, :CODIGO_EMPRESA))")
        .replaceInStrings(QStringLiteral("%1"), almoxarifado);
}

QStringList escopo(const QString& objeto) {
    // The chosen codes must be in CLAUSULA_IN under CHAVE = 1 before the statement runs. If 10 is
    // staged and has child 11, which has child 12, 'N' gives 10 and 'S' gives 10, 11 and 12. The
    // outer parentheses keep the OR from escaping into the conditions around it.
    return linhas(R"(
   AND ((:TODOS_OBJ_CUSTO = 0
         AND %1 IN (SELECT OB.CODIGO_OBJETO_CUSTO
                      FROM KORVA_GER.OBJETO_CUSTO OB
                     WHERE OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)
                       AND :INCLUIR_FILHOS = 'N'
                    UNION ALL
                    SELECT OB.CODIGO_OBJETO_CUSTO
                      FROM KORVA_GER.OBJETO_CUSTO OB
                     WHERE :INCLUIR_FILHOS = 'S'
                     START WITH OB.CODIGO_OBJETO_CUSTO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1)
                   CONNECT BY PRIOR OB.CODIGO_OBJETO_CUSTO = OB.CODIGO_OBJETO_CUSTO_PAI))
        OR (:TODOS_OBJ_CUSTO = 1)))")
        .replaceInStrings(QStringLiteral("%1"), objeto);
}

QStringList objetoDaLinha(const QString& objeto) {
    return {QStringLiteral("   AND %1 = DECODE(:CODIGO_OBJETO_LINHA, 0, %1, :CODIGO_OBJETO_LINHA)")
                .arg(objeto)};
}

QStringList acesso(const QString& objeto) {
    // These are inner joins, so a movement whose cost object has no link to the connected user's
    // employee disappears from the result.
    return linhas(R"(
   AND %1 = CFUN.CODIGO_OBJETO_CUSTO
   AND FUN.CODIGO_FUNCIONARIO = CFUN.CODIGO_FUNCIONARIO
   AND FUN.USERNAME = TRIM(USER))")
        .replaceInStrings(QStringLiteral("%1"), objeto);
}

QStringList linhas(const char* texto) {
    // The literals carry accented Portuguese text, hence the UTF-8 decoding.
    QStringList resultado = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    if (!resultado.isEmpty() && resultado.first().isEmpty())
        resultado.removeFirst();
    return resultado;
}

QStringList lista(const QList<Coluna>& colunas, const QString& inicio, const QString& recuo) {
    QStringList resultado;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        const Coluna& coluna = colunas.at(i);
        const QString separador = i + 1 < colunas.size() ? QStringLiteral(",") : QString();
        const QString nome = coluna.nome.isEmpty() ? QString() : QLatin1Char(' ') + coluna.nome;
        // Columns A named X and B named Y, with inicio "SELECT ", give "SELECT A X," and then
        // recuo followed by "B Y". An empty name leaves the expression without an alias.
        resultado.append((i == 0 ? inicio : recuo) + coluna.expressao + nome + separador);
    }
    return resultado;
}

} // namespace ConsumoSql::partes
