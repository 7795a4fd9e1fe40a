#include "AccountingRoutines.h"

#include "Routine.h"
#include "Session.h"
#include "SqlExec.h"

#include <cmath>
#include <sqlite3.h>

namespace server {

namespace {

void gravaInconsistencia(RoutineCall& call) {
    call.session()
        .statement("INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"
                   " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                   " SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"
                   " FROM KORVA_FIS.INCONSISTENCIA_PENDENTE ORDER BY rowid")
        .run();
    call.returnNull();
}

void zeraInconsistencia(RoutineCall& call) {
    call.session().statement("DELETE FROM KORVA_FIS.INCONSISTENCIA_PENDENTE").run();
    call.returnNull();
}

void simulaFalhaContabil(RoutineCall& call) {
    simulateAccountingFailure(call.session(), call.text(0).trimmed());
    call.returnNull();
}

struct Pending {
    int chave;
    const char* especie;
    const char* documento;
    QString descricao;
};

} // namespace

QString accountingFailureMessage() {
    return QStringLiteral("ORA-20001: CTB_ONLINE - Falha na contabilização on-line: existem "
                          "inconsistências contábeis nos documentos do período.");
}

void simulateAccountingFailure(Session& session, const QString& routine) {
    session.setFailure(routine, accountingFailureMessage());
    const QString longText =
        QStringLiteral("Conta contábil de contrapartida não cadastrada para a família do "
                       "material no plano de contas da empresa. ") +
        QStringLiteral("Verifique o cadastro de parâmetros contábeis da família, o centro de "
                       "custo associado ao objeto de custo e a natureza da operação; ")
            .repeated(3);
    const Pending rows[] = {
        {1, "REQUISIÇÃO", "2024/118",
         QStringLiteral("Objeto de custo sem centro de custo contábil.")},
        {2, "DEVOLUÇÃO", "2024/31", QStringLiteral("Histórico padrão não informado.")},
        {3, "NOTA ENTRADA", "45871", longText},
    };
    Statement& insert =
        session.statement("INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE"
                          " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    sqlite3_stmt* stmt = insert.get();
    for (const Pending& row : rows) {
        if (session.company)
            sqlite3_bind_int64(stmt, 1, *session.company);
        else
            sqlite3_bind_null(stmt, 1);
        sqlite3_bind_double(stmt, 2, std::floor(session.now()));
        sqlite3_bind_int(stmt, 3, row.chave);
        sqlite3_bind_text(stmt, 4, row.especie, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 5, row.documento, -1, SQLITE_STATIC);
        const QByteArray text = row.descricao.toUtf8();
        sqlite3_bind_text(stmt, 6, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        insert.run();
    }
}

void registerAccountingRoutines(Session& session) {
    registerRoutine(session, "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0,
                    gravaInconsistencia);
    registerRoutine(session, "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0,
                    zeraInconsistencia);
    registerRoutine(session, "KORVA.SIMULA_FALHA_CONTABIL", 1, simulaFalhaContabil);
}

} // namespace server
