#include "ServerFixture.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

struct TableColumns {
    const char* schema;
    const char* table;
    QStringList columns;
};

// Every object the module's statements and the server routines name.
const TableColumns kTables[] = {
    {"KORVA", "KORVA_SESSION", {"NAME", "C_VALUE", "N_VALUE"}},
    {"KORVA", "CLAUSULA_IN", {"CHAVE", "NUMERO", "DATA", "CARACTER"}},
    {"KORVA", "CONFIG_KORVA", {"PLANO_CONTAS_UNIFICADO"}},
    {"KORVA", "USUARIO_EMPRESA", {"USERNAME", "CODIGO_EMPRESA"}},
    {"KORVA_FIS", "EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO"}},
    {"KORVA_FIS",
     "INCONSISTENCIA_CONTABILIZACAO",
     {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"}},
    {"KORVA_MAT",
     "REQUISICAO",
     {"ANO_REQUISICAO", "NUMERO_REQUISICAO", "CODIGO_TIPO_MOVIMENTACAO", "DOCUMENTO", "SOLICITANTE",
      "USUARIO_CRIACAO"}},
    {"KORVA_MAT",
     "ITEM_REQUISICAO",
     {"ANO_REQUISICAO", "NUMERO_REQUISICAO", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO",
      "CODIGO_OBJETO_CUSTO", "CODIGO_EMPENHO", "SEQUENCIAL_MATERIAL", "QUANTIDADE_RETIRADA",
      "VALOR_UNITARIO", "DATA_ATENDIMENTO"}},
    {"KORVA_MAT", "TIPO_MOVIMENTACAO", {"CODIGO_TIPO_MOVIMENTACAO", "CLASSIFICACAO"}},
    {"KORVA_MAT",
     "V_CONTA_CORRENTE_ESTOQUE",
     {"SEQUENCIAL_MATERIAL", "DOCUMENTO", "VALOR_UNITARIO", "DATA_DIGITACAO", "USUARIO_DEVOLUCAO"}},
    {"KORVA_VEN",
     "REQUISICAO_PRODUTO",
     {"ID_REQUISICAO_PRODUTO", "CODIGO_TIPO_MOVIMENTACAO", "CODIGO_ALMOXARIFADO", "DATA_MOVIMENTO",
      "DOCUMENTO"}},
    {"KORVA_VEN",
     "REQUISICAO_PRODUTO_ITEM",
     {"ID_REQUISICAO_PRODUTO", "SEQUENCIAL_PRODUTO", "SEQUENCIAL_CONTA_CORRENTE",
      "CODIGO_OBJETO_CUSTO", "CODIGO_UNIDADE_DIGITADA", "QUANTIDADE", "PESO", "VALOR_UNITARIO",
      "USUARIO"}},
    {"KORVA_VEN",
     "CONTA_CORRENTE_PRODUTO",
     {"SEQUENCIAL_CONTA_CORRENTE", "CONTA_CORRENTE_ESTOQUE"}},
    {"KORVA_VEN", "PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_MATERIAL"}},
    {"KORVA_MAT",
     "DEVOLUCAO",
     {"ANO_DEVOLUCAO", "NUMERO_DEVOLUCAO", "CODIGO_ALMOXARIFADO", "DATA"}},
    {"KORVA_MAT",
     "ITEM_DEVOLUCAO",
     {"ANO_DEVOLUCAO", "NUMERO_DEVOLUCAO", "CODIGO_MATERIAL", "CODIGO_OBJETO_CUSTO",
      "CODIGO_EMPENHO", "SEQUENCIAL_MATERIAL", "QUANTIDADE_DEVOLVIDA"}},
    {"KORVA_MAT",
     "NOTA_ENTRADA",
     {"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", "NOTA_ENTRADA", "DATA_ENTRADA",
      "USUARIO", "CODIGO_EMPRESA"}},
    {"KORVA_MAT",
     "ITEM_ENTRADA",
     {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "QUANTIDADE",
      "APLICACAO_DIRETA", "VALOR_UNITARIO"}},
    {"KORVA_MAT", "CATEGORIA_NOTA_ENTRADA", {"SEQUENCIAL_CATEGORIA_ENTRADA"}},
    {"KORVA_MAT",
     "OBJETO_CUSTO_ITEM_ENTRADA",
     {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "CODIGO_OBJETO_CUSTO",
      "CODIGO_EMPENHO"}},
    {"KORVA_MAT",
     "MATERIAL",
     {"CODIGO_MATERIAL", "NOME", "CODIGO_UNIDADE_MEDIDA", "CODIGO_FAMILIA", "CODIGO_GRUPO",
      "CODIGO_ALMOXARIFADO", "TIPO_MATERIAL"}},
    {"KORVA_MAT", "FAMILIA", {"CODIGO_FAMILIA", "NOME"}},
    {"KORVA_MAT", "GRUPO", {"CODIGO_GRUPO", "NOME", "CODIGO_FAMILIA"}},
    {"KORVA_MAT", "ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "NOME", "CODIGO_EMPRESA", "ATIVO"}},
    {"KORVA_MAT", "UNIDADE_MEDIDA", {"CODIGO_UNIDADE_MEDIDA"}},
    {"KORVA_GER",
     "OBJETO_CUSTO",
     {"CODIGO_OBJETO_CUSTO", "DESCRICAO", "CLASSIFICACAO", "CODIGO_OBJETO_CUSTO_PAI"}},
    {"KORVA_GER", "OBJETO_CUSTO_FUNCIONARIO", {"CODIGO_OBJETO_CUSTO", "CODIGO_FUNCIONARIO"}},
    {"KORVA_RH", "FUNCIONARIO", {"CODIGO_FUNCIONARIO", "USERNAME"}},
    {"KORVA_GER", "EMPENHO", {"CODIGO_EMPENHO", "DESCRICAO"}},
};

class SchemaTest : public ServerFixture {
protected:
    // Column name -> declared type.
    QMap<QString, QString> columnsOf(const char* schema, const char* table) {
        QMap<QString, QString> columns;
        sqlite3_stmt* stmt = nullptr;
        const QString sql = QStringLiteral("PRAGMA %1.table_info(%2)")
                                .arg(QString::fromLatin1(schema), QString::fromLatin1(table));
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            columns.insert(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))),
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))));
        sqlite3_finalize(stmt);
        return columns;
    }
};

} // namespace

TEST_F(SchemaTest, EveryNamedTableHasItsColumns) {
    for (const TableColumns& table : kTables) {
        const auto columns = columnsOf(table.schema, table.table);
        ASSERT_FALSE(columns.isEmpty()) << table.schema << "." << table.table;
        for (const QString& column : table.columns)
            EXPECT_TRUE(columns.contains(column))
                << table.schema << "." << table.table << "." << column.toStdString();
    }
}

TEST_F(SchemaTest, DateColumnsAreDeclaredDate) {
    EXPECT_EQ(columnsOf("KORVA_MAT", "ITEM_REQUISICAO").value("DATA_ATENDIMENTO"), "DATE");
    EXPECT_EQ(columnsOf("KORVA_MAT", "NOTA_ENTRADA").value("DATA_ENTRADA"), "DATE");
    EXPECT_EQ(columnsOf("KORVA_FIS", "INCONSISTENCIA_CONTABILIZACAO").value("DATA"), "DATE");
    EXPECT_EQ(columnsOf("KORVA", "CLAUSULA_IN").value("DATA"), "DATE");
}

TEST_F(SchemaTest, DualHasOneRow) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM DUAL").toInt(), 1);
}

TEST_F(SchemaTest, StagedTextIsConvertedToTheColumnType) {
    exec("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (1, '12,5');"
         "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (2, '1.234,75');"
         "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (3, '7');"
         "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, DATA) VALUES (4, '31/12/1899');"
         "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, DATA) VALUES (5, '01/01/1900 18:00:00');"
         "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, CARACTER) VALUES (6, '12,5')");
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1").toDouble(),
                     12.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 2").toDouble(),
                     1234.75);
    EXPECT_EQ(scalar("SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 3").toInt(), 7);
    EXPECT_DOUBLE_EQ(scalar("SELECT DATA FROM KORVA.CLAUSULA_IN WHERE CHAVE = 4").toDouble(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT DATA FROM KORVA.CLAUSULA_IN WHERE CHAVE = 5").toDouble(), 2.75);
    EXPECT_EQ(scalar("SELECT CARACTER FROM KORVA.CLAUSULA_IN WHERE CHAVE = 6").toString(), "12,5");
    EXPECT_EQ(errorOf("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (7, 'doze')"),
              "ORA-01722: número inválido");
    EXPECT_TRUE(errorOf("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, DATA) VALUES (7, '31/02/2024')")
                    .startsWith("ORA-01861"));
}

TEST(SchemaReopen, FolderKeepsItsDataAcrossOpens) {
    QTemporaryDir folder;
    sqlite3* first = server::TestServer::open(folder.path(), "demo");
    sqlite3_exec(first,
                 "INSERT INTO KORVA_FIS.EMPRESA(CODIGO_EMPRESA, RAZAO_SOCIAL) "
                 "VALUES (1, 'Empresa Um')",
                 nullptr, nullptr, nullptr);
    server::TestServer::close(first);

    sqlite3* second = server::TestServer::open(folder.path(), "demo");
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(second, "SELECT RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "Empresa Um");
    sqlite3_finalize(stmt);
    server::TestServer::close(second);
}

// The host's session parameters, like the staged rows, belong to the connection that wrote them,
// also in a folder made when both were shared tables (whose leftover rows go with them).
TEST(SchemaReopen, SessionTablesBelongToTheirConnectionAlsoInOlderFolders) {
    const auto count = [](sqlite3* db, const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        const int rows = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return rows;
    };
    QTemporaryDir folder;
    sqlite3* older = server::TestServer::open(folder.path(), "demo");
    ASSERT_EQ(sqlite3_exec(older,
                           "DROP TABLE KORVA.KORVA_SESSION; DROP TABLE KORVA.CLAUSULA_IN;"
                           "CREATE TABLE KORVA.KORVA_SESSION(NAME TEXT NOT NULL, C_VALUE TEXT, "
                           "N_VALUE NUMBER);"
                           "CREATE TABLE KORVA.CLAUSULA_IN(CHAVE INTEGER NOT NULL, NUMERO NUMBER, "
                           "DATA DATE, CARACTER TEXT);"
                           "INSERT INTO KORVA.KORVA_SESSION VALUES ('*BDE*LANGUAGE', '2', 1);"
                           "INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (1, 7)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    server::TestServer::close(older);

    sqlite3* host = server::TestServer::open(folder.path(), "demo");
    sqlite3* other = server::TestServer::open(folder.path(), "demo");
    EXPECT_EQ(count(host, "SELECT COUNT(*) FROM KORVA.KORVA_SESSION"), 0);
    EXPECT_EQ(count(host, "SELECT COUNT(*) FROM KORVA.CLAUSULA_IN"), 0);
    sqlite3_exec(host, "INSERT INTO KORVA.KORVA_SESSION VALUES ('*BDE*LANGUAGE', '3', 1)", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(count(other, "SELECT COUNT(*) FROM KORVA.KORVA_SESSION"), 0);
    sqlite3_exec(other, "DELETE FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'", nullptr,
                 nullptr, nullptr);
    EXPECT_EQ(count(host, "SELECT COUNT(*) FROM KORVA.KORVA_SESSION WHERE NAME LIKE '*BDE*%'"), 1);
    server::TestServer::close(other);
    server::TestServer::close(host);
}

// A named database that connects by itself opens a test server through the driver, and closing
// it ends the session.
TEST(SchemaReopen, DriverConnectsAndClosesAServer) {
    QTemporaryDir folder;
    server::TestServer::registerDriver();
    platform::db::Database database;
    database.setDatabaseName("Servidor_Proprio");
    database.setParams({"SERVER NAME=" + folder.path(), "USER NAME=ana"});
    database.open();
    auto* handle = static_cast<sqlite3*>(database.handle());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(server::TestServer::session(handle).user(), "ANA");
    database.close();
    EXPECT_THROW(server::TestServer::session(handle), std::exception);
}

// A schema file that is empty or damaged beside others that hold data is refused by name and
// left as it was, never replaced by a fresh empty schema.
TEST(SchemaReopen, ADamagedSchemaFileIsRefusedByName) {
    struct Caso {
        const char* nome;
        std::function<void(QFile&)> estraga;
    };
    const Caso casos[] = {
        {"vazio", [](QFile& file) { file.resize(0); }},
        {"não é um banco",
         [](QFile& file) {
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(4096, 'x'));
         }},
        {"primeira página danificada",
         [](QFile& file) {
             file.open(QIODevice::ReadWrite);
             file.seek(100);
             file.write(QByteArray(3996, '\xff'));
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir folder;
        server::TestServer::close(server::TestServer::open(folder.path(), "demo"));
        QFile file(folder.filePath("korva_mat.db"));
        caso.estraga(file);
        file.close();
        const QByteArray damaged = [&] {
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            file.close();
            return bytes;
        }();
        try {
            server::TestServer::close(server::TestServer::open(folder.path(), "demo"));
            ADD_FAILURE() << "opened";
        } catch (const platform::db::DatabaseError& error) {
            EXPECT_EQ(error.message(), "O arquivo korva_mat.db da pasta " + folder.path() +
                                           " está vazio ou danificado.");
        }
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(file.readAll(), damaged);
    }
}

// The dialect's functions read texts as UTF-8 bytes: a folder written in UTF-16 is refused at
// open, naming its first such file, and left as it was.
TEST(SchemaReopen, AFolderOfUtf16FilesIsRefusedByName) {
    QTemporaryDir folder;
    const QStringList files{"main.db",      "korva.db",    "korva_mat.db", "korva_ven.db",
                            "korva_ger.db", "korva_rh.db", "korva_fis.db"};
    for (const QString& name : files) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(folder.filePath(name).toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE X(A TEXT)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    try {
        server::TestServer::close(server::TestServer::open(folder.path(), "demo"));
        ADD_FAILURE() << "opened";
    } catch (const platform::db::DatabaseError& error) {
        EXPECT_EQ(error.message(), "O arquivo main.db da pasta " + folder.path() +
                                       " guarda os textos em UTF-16; o servidor de teste só abre "
                                       "bancos em UTF-8.");
    }
}

TEST(SchemaReopen, EveryOpenErrorNamesItsFile) {
    QTemporaryDir folder;
    server::TestServer::close(server::TestServer::open(folder.path(), "demo"));
    QFile::remove(folder.filePath("korva_ven.db"));
    QDir(folder.path()).mkdir("korva_ven.db"); // a folder where the file should be
    try {
        server::TestServer::close(server::TestServer::open(folder.path(), "demo"));
        ADD_FAILURE() << "opened";
    } catch (const platform::db::DatabaseError& error) {
        EXPECT_TRUE(error.message().contains("korva_ven.db")) << error.message().toStdString();
    }
}
