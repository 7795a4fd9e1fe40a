#include "server/AccountingRoutines.h"

#include "ServerFixture.h"

#include <cmath>

using server::TestServer;

namespace {
using AccountingRoutinesTest = ServerFixture;

const char* const kGrava =
    "SELECT \"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA\"()";
const char* const kZera = "SELECT \"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"()";
} // namespace

TEST_F(AccountingRoutinesTest, GravaRecordsThePendingAndZeraDiscardsThem) {
    exec("INSERT INTO KORVA_FIS.INCONSISTENCIA_PENDENTE VALUES "
         "(1, 45000, 10, 'REQUISIÇÃO', '2024/1', 'Conta não cadastrada'),"
         "(1, 45001, 11, 'DEVOLUÇÃO', '2024/2', 'Histórico ausente')");
    EXPECT_FALSE(scalar(kGrava).isValid());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 2);
    EXPECT_EQ(scalar("SELECT DESCRICAO_ERRO FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                     "WHERE CHAVE = 11")
                  .toString(),
              "Histórico ausente");

    scalar(kZera);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_PENDENTE").toInt(), 0);
    // The recorded rows stay for the caller to delete.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 2);

    scalar(kGrava);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toInt(), 2);
}

TEST_F(AccountingRoutinesTest, SimulatedAccountingFailureCarriesTheMarkerAndLeavesInconsistencies) {
    scalar("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"(4)");
    TestServer::simulateAccountingFailure(db, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA");
    const QString error = errorOf("SELECT \"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(1, 45000)");
    EXPECT_TRUE(error.startsWith("ORA-20001: CTB_ONLINE")) << error.toStdString();
    EXPECT_EQ(error, server::accountingFailureMessage());

    scalar(kGrava);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                     "WHERE CODIGO_EMPRESA = 4")
                  .toInt(),
              3);
    EXPECT_GT(scalar("SELECT MAX(LENGTH(DESCRICAO_ERRO)) FROM "
                     "KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")
                  .toInt(),
              250);
    EXPECT_EQ(scalar("SELECT MIN(DATA) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").toDouble(),
              std::floor(TestServer::session(db).now()));

    TestServer::setFailure(db, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", QString());
    EXPECT_EQ(errorOf("SELECT \"KORVA_MAT.F_VALOR_ULTIMA_ENTRADA\"(1, 45000)"), QString());
}

TEST_F(AccountingRoutinesTest, SqlHookFailsTheNamedRoutine) {
    scalar("SELECT \"KORVA.SIMULA_FALHA_CONTABIL\"('KORVA.PERMISSAO_EMPRESA')");
    EXPECT_TRUE(errorOf("SELECT \"KORVA.PERMISSAO_EMPRESA\"(1)").contains("CTB_ONLINE"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_PENDENTE").toInt(), 3);
}
