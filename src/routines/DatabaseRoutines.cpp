#include "DatabaseRoutines.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

using platform::db::Query;
using platform::db::Variant;
using platform::db::VarType;

namespace {
// The column's value in the first row, or null when there is none.
Variant firstValue(Query& query, const QString& column) {
    query.open();
    if (query.eof())
        return Variant::null();
    return column.isEmpty() ? query.field(0).value() : query.fieldByName(column).value();
}

QString clausulaInColumn(const Variant& valor) {
    switch (valor.type()) {
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
        return QStringLiteral("NUMERO ) ");
    case VarType::DateTime:
        return QStringLiteral("DATA )");
    case VarType::String:
    case VarType::WideString:
        return QStringLiteral("CARACTER ) ");
    default:
        throw platform::db::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    }
}
} // namespace

QString NomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query query;
    query.addSql(QStringLiteral(
        "select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    return firstValue(query, QStringLiteral("NOME")).toString().toUpper();
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        Query query;
        query.addSql(QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"));
        query.addSql(QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA"));
        const Variant logo = firstValue(query, QStringLiteral("LOGOTIPO"));
        if (logo.isNullOrEmpty())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(logo.toBlob()))
            return nullptr;
        return image;
    } catch (...) {
        // A missing logo never stops a report.
        return nullptr;
    }
}

QString UsuarioBanco() {
    Query query;
    // USER is reserved in Oracle: as an alias it must be quoted.
    query.addSql(QStringLiteral("select user \"USER\" from dual"));
    return firstValue(query, QStringLiteral("USER")).toString();
}

Variant BuscaDescricao(const QString& tabela, const QString& coluna, const QString& colunaChave,
                       const Variant& valorChave, const QString& condicao) {
    Query query;
    query.addSql(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1").arg(coluna, tabela, colunaChave));
    if (!condicao.isEmpty())
        query.addSql(QStringLiteral("AND (%1)").arg(condicao));
    query.paramByName(QStringLiteral("1")).setAsString(valorChave.toString());
    return firstValue(query, QString());
}

Variant ValorConfiguracao(const QString& coluna) {
    Query query;
    query.addSql(QStringLiteral("SELECT %1 FROM KORVA.CONFIG_KORVA").arg(coluna));
    return firstValue(query, coluna);
}

Variant EmpresaAtual() {
    Query query;
    query.addSql(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"));
    const Variant empresa = firstValue(query, QStringLiteral("EMPRESA"));
    return empresa.isNullOrEmpty() ? empresa : Variant(empresa.toInt());
}

double DataHoraServidor() {
    Query query;
    query.addSql(QStringLiteral("SELECT SYSDATE Data FROM DUAL"));
    const double data = firstValue(query, QStringLiteral("Data")).toDateTime();
    query.close();
    return data;
}

void LimpaClausulaIn(int chave) {
    Query query;
    query.addSql(QStringLiteral("DELETE KORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    query.paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    query.execSQL();
}

void GravaClausulaIn(int chave, const Variant& valor) {
    const QString coluna = clausulaInColumn(valor);
    Query query;
    query.addSql(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN ( CHAVE , "));
    query.addSql(coluna);
    query.addSql(QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    query.paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    query.paramByName(QStringLiteral("DADOS")).setAsString(valor.toString());
    query.execSQL();
}
