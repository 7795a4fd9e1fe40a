#include "DialectFixture.h"

namespace {

class Block : public DialectTest {
protected:
    void SetUp() override {
        DialectTest::SetUp();
        sqlite("CREATE TABLE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO(CODIGO_EMPRESA INTEGER, "
               "DESCRICAO_ERRO TEXT);"
               "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, 'a'), (2, 'b')");
    }
};

TEST_F(Block, RunsItsCallsAndStatementsInOrder) {
    const std::string block = "BEGIN\n  KORVA.PKG_KORVA.SET_EMPRESA(:empresa);\n"
                              "  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;\n"
                              "  DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                              "WHERE CODIGO_EMPRESA = :EMPRESA;\nEND;";
    EXPECT_EQ(translate(block),
              std::vector<std::string>(
                  {"SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"(:EMPRESA)",
                   "SELECT \"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"() "
                   "\"KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"",
                   "DELETE FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO WHERE CODIGO_EMPRESA = "
                   ":EMPRESA"}));
    execute(block, {{"Empresa", 1.0}});
    EXPECT_EQ(calls, std::vector<std::string>({"SET_EMPRESA(1.0)", "ZERA_INCONSISTENCIA"}));
    EXPECT_EQ(rows("SELECT CODIGO_EMPRESA FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"),
              Rows({{"2"}}));
}

TEST_F(Block, RunsTheModulesBlocksAsWritten) {
    execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    execute("BEGIN  KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
            "DELETE KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    execute("begin null; commit; end;");
    EXPECT_EQ(calls, std::vector<std::string>(
                         {"SET_NLS_PARAMETERS", "GRAVA_INCONSISTENCIA", "ZERA_INCONSISTENCIA"}));
    EXPECT_TRUE(rows("SELECT * FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").empty());
}

TEST_F(Block, CallsTheServerFunctionOfARoutine) {
    EXPECT_EQ(rows("select korva.pkg_erro.mensagem_erro(:1) mensagem from dual",
                   {{"1", "ORA-00001: violação"}}),
              Rows({{"Legível: ORA-00001: violação"}}));
}

TEST_F(Block, SetsARoleWithoutShowingItsPassword) {
    execute("SET ROLE KORVA_USER IDENTIFIED BY SEGREDO");
    EXPECT_EQ(calls, std::vector<std::string>({"SET_ROLE(KORVA_USER)"}));
    const std::string message = failure("SET ROLE KORVA_USER IDENTIFIED BY 9XSENHAERRADA");
    EXPECT_NE(message.find("ORA-01979"), std::string::npos) << message;
    EXPECT_EQ(message.find("9XSENHAERRADA"), std::string::npos) << message;
    const std::string malformed = failure("SET ROLE KORVA_USER IDENTIFIED 9XSENHAERRADA");
    EXPECT_EQ(malformed.find("9XSENHAERRADA"), std::string::npos) << malformed;
    EXPECT_EQ(translate("set role korva_user identified by \"Pa'ss\""),
              std::vector<std::string>({"SELECT \"KORVA.SET_ROLE\"('KORVA_USER', 'Pa''ss')"}));
    // Oracle SQL Language Reference, "Database Object Naming Rules": a quoted identifier cannot
    // contain a double quotation mark.
    const std::string quote = failure("SET ROLE KORVA_USER IDENTIFIED BY \"Se\"\"gredo\"");
    EXPECT_EQ(quote.rfind("ORA-00933", 0), 0u) << quote;
    EXPECT_EQ(quote.find("gredo"), std::string::npos) << quote;
}

} // namespace
