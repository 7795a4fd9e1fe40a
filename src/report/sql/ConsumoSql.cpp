#include "ConsumoSql.h"

#include "ConsumoPartes.h"

#include <QRegularExpression>

namespace ConsumoSql {

using namespace partes;

namespace {

QStringList prefixados(const QString& prefixo, const QStringList& nomes) {
    QStringList resultado;
    for (const QString& nome : nomes)
        resultado.append(prefixo + nome);
    return resultado;
}

// Level 2: the document columns and the entry date are blanked when documents are merged
// (TIPO = 0), so that a summary holds one line per key its layout shows. DECODE takes its type
// from its first result: the date's NULL is written as a date, or Oracle would give the date
// as a text in the session's format.
QStringList nivelDeExibicao(const Variante& variante) {
    QList<Coluna> colunas;
    for (const char* nome : {"TIPO", "DOCUMENTO", "USUARIO"})
        colunas.append({QStringLiteral("DECODE(:TIPO, 0, NULL, REL.%1)").arg(QLatin1String(nome)),
                        QString::fromLatin1(nome)});
    for (const QString& nome :
         nomesDescritivas(variante) +
             QStringList{QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")})
        colunas.append({QStringLiteral("REL.") + nome, QString()});
    colunas.append({QStringLiteral("DECODE(:TIPO, 0, CAST(NULL AS DATE), REL.DATA_ENTRADA)"),
                    QStringLiteral("DATA_ENTRADA")});
    QStringList texto = lista(colunas, QStringLiteral("          FROM (SELECT "),
                              QStringLiteral("                       "));
    texto.append(QStringLiteral("                  FROM ("));
    texto += ramos(variante);
    texto.append(QStringLiteral("                       ) REL"));
    texto.append(QStringLiteral("               ) Z"));
    return texto;
}

} // namespace

// Level 3: one row per group, with the sums, the average unit value and the echoes.
QStringList partes::nivelDeGrupos(const Variante& variante) {
    const QStringList chaves = QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                                           QStringLiteral("USUARIO")} +
                               nomesDescritivas(variante);
    // A group whose quantities cancel out keeps its value and has no unit value (a NULL written
    // as a number, so that DECODE's value stays a number).
    const QString divisao = QStringLiteral("SUM(Z.VALOR) / SUM(Z.QUANTIDADE)");
    const QString media = QStringLiteral("DECODE(SUM(Z.QUANTIDADE), 0, TO_NUMBER(NULL), %1)")
                              .arg(variante.porObjeto || variante.detalhe
                                       ? divisao
                                       : QStringLiteral("ROUND(%1, 3)").arg(divisao));
    const Coluna descTipo{QStringLiteral("DECODE(Z.TIPO, 'R', 'REQUISIÇÃO', 'D', 'DEVOLUÇÃO', "
                                         "'A', 'APLICAÇÃO DIRETA', NULL)"),
                          QStringLiteral("DESC_TIPO")};
    const QList<Coluna> ecos = {{QStringLiteral(":DATA_INICIAL"), QStringLiteral("P_DATA_INICIAL")},
                                {QStringLiteral(":DATA_FINAL"), QStringLiteral("P_DATA_FINAL")}};

    QList<Coluna> colunas;
    for (const QString& chave : chaves)
        colunas.append({QStringLiteral("Z.") + chave, QString()});
    colunas += {
        {QStringLiteral("SUM(Z.QUANTIDADE)"), QStringLiteral("QUANTIDADE")},
        {QStringLiteral("SUM(Z.VALOR)"), QStringLiteral("VALOR")},
        {media, QStringLiteral("VALOR_UNITARIO_MEDIO")},
    };
    if (variante.porObjeto)
        colunas += QList<Coluna>{descTipo} + ecos;
    else
        colunas += ecos + QList<Coluna>{descTipo};
    colunas.append({QStringLiteral("Z.DATA_ENTRADA"), QString()});

    QStringList texto =
        lista(colunas, QStringLiteral("  FROM (SELECT "), QStringLiteral("               "));
    texto += nivelDeExibicao(variante);
    texto.append(
        QStringLiteral("         GROUP BY ") +
        prefixados(QStringLiteral("Z."), chaves + QStringList{QStringLiteral("DATA_ENTRADA")})
            .join(QStringLiteral(", ")));
    // Only groups where both the quantity and the value come to nothing are left out: a value
    // without a quantity still counts in a cost report's totals.
    texto.append(QStringLiteral(
        "        HAVING NVL(SUM(Z.QUANTIDADE), 0) <> 0 OR NVL(SUM(Z.VALOR), 0) <> 0"));
    texto.append(QStringLiteral("       ) W"));
    return texto;
}

namespace {

// Level 4: the groups, in the order of the layouts.
QStringList consumo(const Variante& variante) {
    QStringList texto;
    if (variante.detalhe)
        texto.append(QStringLiteral("SELECT /*PRG# 7823*/ W.*, E.DESCRICAO DESC_EMPENHO"));
    else
        texto.append(QStringLiteral("SELECT /*PRG# 7823*/ W.*"));
    texto += nivelDeGrupos(variante);
    // This line continues the FROM that nivelDeGrupos has just closed with W, so it must come
    // directly after it. The outer join keeps groups without a commitment, such as those from
    // product requisitions.
    if (variante.detalhe)
        texto.append(QStringLiteral("     , KORVA_GER.EMPENHO E"));
    if (variante.detalhe)
        texto.append(QStringLiteral(" WHERE W.CODIGO_EMPENHO = E.CODIGO_EMPENHO(+)"));
    // The cost object code is a column of W only when the cost object comes first, so the family
    // layouts sort by its description instead.
    const QStringList ordem =
        variante.porObjeto
            ? QStringList{QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("CODIGO_FAMILIA")}
            : QStringList{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_OBJETO_CUSTO")};
    texto.append(QStringLiteral(" ORDER BY ") +
                 prefixados(QStringLiteral("W."),
                            ordem + QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                                                QStringLiteral("CODIGO_MATERIAL")})
                     .join(QStringLiteral(", ")));
    return texto;
}

// The summary of a second period: the same text with its period bound under other names.
QStringList doPeriodoComparado(QStringList texto) {
    static const QRegularExpression periodo(QStringLiteral(":(DATA_INICIAL|DATA_FINAL)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    texto.replaceInStrings(periodo, QStringLiteral(":\\1_COMP"));
    return texto;
}

// One row per summary key with the figures of both periods; each period's rows are those of the
// plain summary of that period.
QStringList comparacao(const Variante& variante) {
    const QStringList chaves =
        QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                    QStringLiteral("USUARIO")} +
        nomesDescritivas(variante) +
        QStringList{QStringLiteral("DESC_TIPO"), QStringLiteral("DATA_ENTRADA")};
    const auto doPeriodo = [](int periodo, const char* campo) {
        return QStringLiteral("SUM(DECODE(C.PERIODO, %1, C.%2, 0))")
            .arg(periodo)
            .arg(QLatin1String(campo));
    };
    const QString valor = doPeriodo(1, "VALOR");
    const QString comparado = doPeriodo(2, "VALOR");
    QList<Coluna> colunas;
    for (const QString& chave : chaves)
        colunas.append({QStringLiteral("C.") + chave, QString()});
    colunas += {
        {doPeriodo(1, "QUANTIDADE"), QStringLiteral("QUANTIDADE")},
        {valor, QStringLiteral("VALOR")},
        {doPeriodo(2, "QUANTIDADE"), QStringLiteral("QUANTIDADE_COMP")},
        {comparado, QStringLiteral("VALOR_COMP")},
        {valor + QStringLiteral(" - ") + comparado, QStringLiteral("VARIACAO_VALOR")},
        // No percentage of a comparison that comes to nothing.
        {QStringLiteral("DECODE(%2, 0, TO_NUMBER(NULL), (%1 - %2) * 100 / %2)")
             .arg(valor, comparado),
         QStringLiteral("VARIACAO_PERCENTUAL")},
        {QStringLiteral(":DATA_INICIAL"), QStringLiteral("P_DATA_INICIAL")},
        {QStringLiteral(":DATA_FINAL"), QStringLiteral("P_DATA_FINAL")},
        {QStringLiteral(":DATA_INICIAL_COMP"), QStringLiteral("P_DATA_INICIAL_COMP")},
        {QStringLiteral(":DATA_FINAL_COMP"), QStringLiteral("P_DATA_FINAL_COMP")},
    };
    QStringList texto =
        lista(colunas, QStringLiteral("SELECT /*PRG# 7823*/ "), QStringLiteral("       "));
    texto.append(QStringLiteral("  FROM (SELECT 1 PERIODO, W.*"));
    const QStringList periodo = nivelDeGrupos(variante);
    texto += periodo;
    texto.append(QStringLiteral("        UNION ALL"));
    texto.append(QStringLiteral("        SELECT 2 PERIODO, W.*"));
    texto += doPeriodoComparado(periodo);
    texto.append(QStringLiteral("       ) C"));
    texto.append(QStringLiteral(" GROUP BY ") +
                 prefixados(QStringLiteral("C."), chaves).join(QStringLiteral(", ")));
    const QStringList ordem =
        variante.porObjeto
            ? QStringList{QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("CODIGO_FAMILIA")}
            : QStringList{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_OBJETO_CUSTO")};
    texto.append(QStringLiteral(" ORDER BY ") +
                 prefixados(QStringLiteral("C."),
                            ordem + QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                                                QStringLiteral("CODIGO_MATERIAL")})
                     .join(QStringLiteral(", ")));
    return texto;
}

} // namespace

QStringList relatorioComparado(bool porObjeto) {
    return comparacao({porObjeto, false});
}

QStringList relatorio() {
    return consumo({false, false});
}

QStringList relatorioObjetoCusto() {
    return consumo({true, false});
}

QStringList relatorioDetalhe() {
    return consumo({false, true});
}

QStringList relatorioObjetoCustoDetalhe() {
    return consumo({true, true});
}

// Besides the binds of the reports, this statement contains :CODIGO_OBJETO_LINHA, which the other
// four do not have and the caller must supply here.
QStringList lancamentos(bool porObjeto) {
    return consumo({porObjeto, true, true});
}

QStringList validaObjetoCusto() {
    // Returns no row both when the code does not exist and when the connected user has no employee
    // link to it, so the caller cannot tell the two apart.
    return linhas(R"(
select /*PRG# 7823*/ o.codigo_objeto_custo, o.descricao
  from korva_ger.objeto_custo o,
       korva_ger.objeto_custo_funcionario x,
       korva_rh.funcionario f
 where o.codigo_objeto_custo = x.codigo_objeto_custo
   and x.codigo_funcionario = f.codigo_funcionario
   and o.codigo_objeto_custo = :codigo_objeto_custo
   and f.username = trim(user))");
}

QStringList empresa() {
    // The added row has code 0, the value that makes the company condition in filtros accept every
    // company. The '00' format reserves a place for the sign, so company 5 is labelled "( 05) "
    // followed by its name.
    return linhas(R"(
select 0 codigo_empresa, ' <Todas>' razao_social
  from dual
union
select codigo_empresa, '(' || to_char(codigo_empresa, '00') || ') ' || razao_social razao_social
  from korva_fis.empresa
 where korva.permissao_empresa(empresa.codigo_empresa) = 1
 order by codigo_empresa)");
}

} // namespace ConsumoSql
