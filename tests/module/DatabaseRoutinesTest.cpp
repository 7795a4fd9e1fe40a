#include "routines/DatabaseRoutines.h"

#include "ModuleFixture.h"
#include "module/SessionBinding.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QBuffer>
#include <QImage>

using platform::db::Variant;

class DatabaseRoutines : public ModuleFixture {
protected:
    void SetUp() override {
        ModuleFixture::SetUp();
        BindToHostSession(handle);
        exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES "
             "(1, 'Indústria Exemplo Ltda'), (2, 'Sem Logo SA')");
    }

    void setLogo(int company) {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle,
                           "UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = ?", -1,
                           &stmt, nullptr);
        sqlite3_bind_blob(stmt, 1, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, company);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }

    void setCompany(int company) { DataModule_Library->SetEmpresa(company); }
};

TEST_F(DatabaseRoutines, CompanyNameAndLogo) {
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(NomeEmpresa(1), "INDÚSTRIA EXEMPLO LTDA");
    EXPECT_EQ(NomeEmpresa(99), "");
    setLogo(1);
    setCompany(2);
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    setCompany(1);
    const auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(4, 3));
    exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = X'00112233' WHERE CODIGO_EMPRESA = 1");
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    EXPECT_EQ(EmpresaAtual().toInt(), 1);
}

TEST_F(DatabaseRoutines, DescriptionsConfigurationUserAndClock) {
    EXPECT_EQ(BuscaDescricao("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", Variant(2), "")
                  .toString(),
              "Sem Logo SA");
    EXPECT_TRUE(BuscaDescricao("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", Variant(2),
                               "CODIGO_EMPRESA > 5")
                    .isNull());
    EXPECT_TRUE(BuscaDescricao("KORVA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA",
                               Variant(QStringLiteral("1' OR '1'='1")), "")
                    .isNull());
    EXPECT_EQ(UsuarioBanco(), "DEMO");
    exec("DELETE FROM KORVA.CONFIG_KORVA");
    EXPECT_TRUE(ValorConfiguracao("PLANO_CONTAS_UNIFICADO").isNull());
    exec("INSERT INTO KORVA.CONFIG_KORVA (PLANO_CONTAS_UNIFICADO) VALUES (1)");
    EXPECT_EQ(ValorConfiguracao("Plano_contas_unificado").toInt(), 1);
    EXPECT_NEAR(DataHoraServidor(), platform::db::now(), 1.0 / 1440);
}

TEST_F(DatabaseRoutines, StagingChoosesTheColumnByType) {
    exec("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 77), (2, 5)");
    LimpaClausulaIn(1);
    GravaClausulaIn(1, Variant(42));
    GravaClausulaIn(1, Variant::dateTime(46000.0));
    GravaClausulaIn(1, Variant(QStringLiteral("texto")));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"), "3");
    EXPECT_EQ(scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IS NOT NULL"),
              "42");
    EXPECT_EQ(
        scalar("SELECT DATA = 46000 FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND DATA IS NOT NULL"),
        "1");
    EXPECT_EQ(
        scalar("SELECT CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 AND CARACTER IS NOT NULL"),
        "texto");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2"), "1");
    for (const Variant& invalid :
         {Variant(true), Variant::null(), Variant(), Variant(std::int64_t{7})}) {
        try {
            GravaClausulaIn(1, invalid);
            ADD_FAILURE();
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_EQ(e.message(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"), "3");
}
