#include "FiltroPesquisas.h"

#include "platform/error/UserError.h"

#include <QLocale>
#include <cmath>

namespace FiltroPesquisas {

namespace {
const QString kTodos =
    QStringLiteral(" UNION ALL SELECT 0 \"Código\", '<Todos>' \"Descrição\" FROM dual ORDER BY 1");
} // namespace

QString inteiro(double codigo) {
    return QString::number(std::round(codigo) + 0.0, 'f', 0);
}

QString familia() {
    return QStringLiteral("SELECT /*PRG# 7823*/ codigo_familia \"Código\", nome \"Descrição\" "
                          "FROM korva_mat.familia") +
           kTodos;
}

QString grupo(double familia) {
    return QStringLiteral("SELECT /*PRG# 7823*/ codigo_grupo \"Código\", nome \"Descrição\" "
                          "FROM korva_mat.grupo WHERE codigo_familia = ") +
           inteiro(familia) + kTodos;
}

QString material(double familia, double grupo) {
    QString sql =
        QStringLiteral("SELECT /*PRG#7823*/ CODIGO_MATERIAL \"Código\", NOME \"Material\" "
                       "FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL > 0");
    if (familia != 0)
        sql += QStringLiteral(" AND CODIGO_FAMILIA = ") + inteiro(familia);
    if (grupo != 0)
        sql += QStringLiteral(" AND CODIGO_GRUPO = ") + inteiro(grupo);
    return sql + QStringLiteral(" ORDER BY NOME");
}

QString almoxarifado(double empresa) {
    QString sql = QStringLiteral(
        "SELECT /*PRG# 7823*/ CODIGO_ALMOXARIFADO \"Código\", NOME \"Descrição\", ATIVO "
        "FROM KORVA_MAT.ALMOXARIFADO WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1");
    if (empresa != 0)
        sql += QStringLiteral(" AND CODIGO_EMPRESA = ") + inteiro(empresa);
    return sql + QStringLiteral(" ORDER BY NOME");
}

QString objetoCusto() {
    return QStringLiteral(
        "select /*PRG# 7823*/ t.codigo_objeto_custo \"Código\", t.descricao \"Descrição\" "
        "from korva_ger.objeto_custo t, korva_ger.objeto_custo_funcionario x, "
        "korva_rh.funcionario f "
        "where t.codigo_objeto_custo = x.codigo_objeto_custo "
        "and x.codigo_funcionario = f.codigo_funcionario and f.username = TRIM(USER)");
}

QString condicaoGrupo(double familia) {
    return QStringLiteral("codigo_familia = ") + inteiro(familia);
}

QString condicaoAlmoxarifado(double empresa) {
    QString condicao = QStringLiteral("KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1 ");
    if (empresa != 0)
        condicao += QStringLiteral("AND CODIGO_EMPRESA = ") + inteiro(empresa);
    return condicao;
}

double codigoDoTexto(const QString& texto) {
    bool ok = false;
    const double codigo = QLocale().toDouble(texto.trimmed(), &ok);
    if (!ok)
        throw platform::UserError(QStringLiteral("\"%1\" não é um número válido.").arg(texto));
    return codigo;
}

} // namespace FiltroPesquisas
