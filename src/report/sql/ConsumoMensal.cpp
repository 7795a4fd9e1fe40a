#include "ConsumoPartes.h"
#include "ConsumoSql.h"

#include <QRegularExpression>

namespace ConsumoSql {

using namespace partes;

namespace {

QString mes(int n) {
    return QStringLiteral("M%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The summary of month n: the same text with its period bound under the month's names.
QStringList doMes(QStringList texto, int n) {
    static const QRegularExpression periodo(QStringLiteral(":(DATA_INICIAL|DATA_FINAL)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    texto.replaceInStrings(periodo, QStringLiteral(":\\1_") + mes(n));
    return texto;
}

QString somaDo(int periodo, const QString& campo) {
    return QStringLiteral("SUM(DECODE(C.PERIODO, %1, C.%2, 0))").arg(periodo).arg(campo);
}

QString prefixadas(const QStringList& nomes) {
    QStringList lista;
    for (const QString& nome : nomes)
        lista << QStringLiteral("C.") + nome;
    return lista.join(QStringLiteral(", "));
}

} // namespace

// Branch 0 is the plain summary of the whole period, branch n that of month n; each is valued
// as its own plain report is (the last receiving price as of its own final date), so that every
// column equals the plain report of its period.
QStringList relatorioMensal(bool porObjeto, int meses) {
    const Variante variante{porObjeto, false};
    const QStringList chaves =
        QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                    QStringLiteral("USUARIO")} +
        nomesDescritivas(variante) +
        QStringList{QStringLiteral("DESC_TIPO"), QStringLiteral("DATA_ENTRADA")};
    QList<Coluna> colunas;
    for (const QString& chave : chaves)
        colunas.append({QStringLiteral("C.") + chave, QString()});
    for (int n = 1; n <= meses; ++n)
        colunas +=
            {{somaDo(n, QStringLiteral("QUANTIDADE")), QStringLiteral("QUANTIDADE_") + mes(n)},
             {somaDo(n, QStringLiteral("VALOR")), QStringLiteral("VALOR_") + mes(n)}};
    colunas += {
        {somaDo(0, QStringLiteral("QUANTIDADE")), QStringLiteral("QUANTIDADE")},
        {somaDo(0, QStringLiteral("VALOR")), QStringLiteral("VALOR")},
        {QStringLiteral(":DATA_INICIAL"), QStringLiteral("P_DATA_INICIAL")},
        {QStringLiteral(":DATA_FINAL"), QStringLiteral("P_DATA_FINAL")},
    };
    QStringList texto =
        lista(colunas, QStringLiteral("SELECT /*PRG# 7823*/ "), QStringLiteral("       "));
    const QStringList periodo = nivelDeGrupos(variante);
    texto.append(QStringLiteral("  FROM (SELECT 0 PERIODO, W.*"));
    texto += periodo;
    for (int n = 1; n <= meses; ++n) {
        texto.append(QStringLiteral("        UNION ALL"));
        texto.append(QStringLiteral("        SELECT %1 PERIODO, W.*").arg(n));
        texto += doMes(periodo, n);
    }
    texto.append(QStringLiteral("       ) C"));
    texto.append(QStringLiteral(" GROUP BY ") + prefixadas(chaves));
    const QStringList ordem =
        porObjeto
            ? QStringList{QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("CODIGO_FAMILIA")}
            : QStringList{QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("DESC_OBJETO_CUSTO")};
    texto.append(QStringLiteral(" ORDER BY ") +
                 prefixadas(ordem + QStringList{QStringLiteral("TIPO"), QStringLiteral("DOCUMENTO"),
                                                QStringLiteral("CODIGO_MATERIAL")}));
    return texto;
}

} // namespace ConsumoSql
