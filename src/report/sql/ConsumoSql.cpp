#include "ConsumoSql.h"

#include "ConsumoPartes.h"

namespace ConsumoSql {

using namespace partes;

namespace {

QStringList prefixados(const QString& prefixo, const QStringList& nomes) {
    QStringList resultado;
    for (const QString& nome : nomes)
        resultado.append(prefixo + nome);
    return resultado;
}

// Level 2: the document columns are blanked when documents are merged (TIPO = 0).
QStringList nivelDeExibicao(const Variante& variante) {
    QList<Coluna> colunas;
    for (const char* nome : {"TIPO", "DOCUMENTO", "USUARIO"})
        colunas.append({QStringLiteral("DECODE(:TIPO, 0, NULL, REL.%1)").arg(QLatin1String(nome)),
                        QString::fromLatin1(nome)});
    for (const QString& nome :
         nomesDescritivas(variante) + QStringList{QStringLiteral("QUANTIDADE"),
                                                  QStringLiteral("VALOR"),
                                                  QStringLiteral("DATA_ENTRADA")})
        colunas.append({QStringLiteral("REL.") + nome, QString()});
    QStringList texto = lista(colunas, QStringLiteral("          FROM (SELECT "),
                              QStringLiteral("                       "));
    texto.append(QStringLiteral("                  FROM ("));
    texto += ramos(variante);
    texto.append(QStringLiteral("                       ) REL"));
    texto.append(QStringLiteral("               ) Z"));
    return texto;
}

// Level 3: one row per group, with the sums, the average unit value and the echoes.
QStringList nivelDeGrupos(const Variante& variante) {
    const QStringList chaves = QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                                           QStringLiteral("USUARIO")} +
                               nomesDescritivas(variante);
    const QString media = variante.porObjeto || variante.detalhe
                              ? QStringLiteral("SUM(Z.VALOR) / SUM(Z.QUANTIDADE)")
                              : QStringLiteral("ROUND(SUM(Z.VALOR) / SUM(Z.QUANTIDADE), 3)");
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
    // Groups that cancel out are left out before their average is divided.
    texto.append(QStringLiteral("        HAVING SUM(Z.QUANTIDADE) <> 0"));
    texto.append(QStringLiteral("       ) W"));
    return texto;
}

// Level 4: the groups with a quantity, in the order of the layouts.
QStringList consumo(const Variante& variante) {
    QStringList texto;
    if (variante.detalhe)
        texto.append(QStringLiteral("SELECT /*PRG# 7823*/ W.*, E.DESCRICAO DESC_EMPENHO"));
    else
        texto.append(QStringLiteral("SELECT /*PRG# 7823*/ W.*"));
    texto += nivelDeGrupos(variante);
    if (variante.detalhe)
        texto.append(QStringLiteral("     , KORVA_GER.EMPENHO E"));
    texto.append(QStringLiteral(" WHERE W.QUANTIDADE <> 0"));
    if (variante.detalhe)
        texto.append(QStringLiteral("   AND W.CODIGO_EMPENHO = E.CODIGO_EMPENHO(+)"));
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

} // namespace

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

QStringList validaObjetoCusto() {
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
