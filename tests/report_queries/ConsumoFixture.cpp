#include "ConsumoFixture.h"

#include "server/TestServer.h"

using platform::db::Query;
using platform::db::Variant;

namespace {

// Day numbers of the period and the stamps just inside and outside its extended last day.
// 0.9999 of a day ends at 23:59:51.36.
const char* const kDados = R"(
INSERT INTO KORVA_FIS.EMPRESA(CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES
  (1, 'Alfa Ltda'), (7, 'Beta S/A'), (100, 'Gama Ind'), (3, 'Oculta');
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('DEMO', 1), ('DEMO', 7), ('DEMO', 100), ('OUTRO', 3);

INSERT INTO KORVA_MAT.ALMOXARIFADO(CODIGO_ALMOXARIFADO, NOME, CODIGO_EMPRESA) VALUES
  (10, 'Central', 1), (20, 'Filial', 7), (30, 'Sem empresa', NULL);
INSERT INTO KORVA_MAT.FAMILIA VALUES (1, 'Ferragens'), (2, 'Serviços'), (3, 'Chapas');
INSERT INTO KORVA_MAT.MATERIAL(CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,
                               CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES
  (101, 'Parafuso', 'UN', 1, 1, 10, 'M'),
  (102, 'Arame', 'KG', 1, 1, 10, 'M'),
  (103, 'Prego', 'UN', 1, NULL, 10, 'M'),
  (104, 'Chapa', 'UN', 3, 3, 20, 'M'),
  (105, 'Luva', 'PR', 1, 2, 10, 'M'),
  (106, 'Lixa', 'UN', 1, 1, 10, 'M'),
  (107, 'Cola', 'UN', 1, 1, 10, 'M'),
  (201, 'Manutenção', 'SV', 2, 5, 10, 'S');

-- 4 belongs to another user; 5 is linked to DEMO through two employees.
INSERT INTO KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO, DESCRICAO, CLASSIFICACAO,
                                   CODIGO_OBJETO_CUSTO_PAI) VALUES
  (1, 'Fábrica', 'P', NULL), (2, 'Linha 1', 'L', 1), (3, 'Prensa', 'M', 2),
  (4, 'Escritório', 'A', 1), (5, 'Almoxarifado Central', 'A', NULL);
INSERT INTO KORVA_RH.FUNCIONARIO(CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES
  (1, 'Ana', 'DEMO'), (2, 'Bruno', 'DEMO'), (3, 'Carla', 'OUTRO');
INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (1, 1), (2, 1), (3, 1), (5, 1), (5, 2), (4, 3);
INSERT INTO KORVA_GER.EMPENHO(CODIGO_EMPENHO, DESCRICAO) VALUES
  (900, 'Manutenção preventiva'), (901, 'Obra do galpão');

INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO VALUES (1, 'Requisição', 'R'), (2, 'Transferência', 'T');

INSERT INTO KORVA_MAT.CONTA_CORRENTE_ESTOQUE(SEQUENCIAL_MATERIAL, CODIGO_MATERIAL,
  CODIGO_ALMOXARIFADO, TIPO_MOVIMENTO, DOCUMENTO, QUANTIDADE, VALOR_UNITARIO, DATA_MOVIMENTO,
  DATA_DIGITACAO, USUARIO, USUARIO_DEVOLUCAO) VALUES
  (1, 101, 10, 'S', 'CCE-1', 5, 0.123, 45702.5, 45702.6, 'JOAO', NULL),
  (2, 102, 10, 'S', 'CCE-2', 7.5, 3.00, 45703, 45703.1, 'PEDRO', NULL),
  (3, 101, 10, 'D', 'DEV-1', 2, 1.50, 45704, 45704.2, NULL, 'JOAO');

-- Material requisitions: R1 with a ledger entry (no document of its own), R2 without one,
-- R3 a transfer, R4/R5 at 23:59:51 and 23:59:52 of the last day, R6 before the period,
-- R7 a material without group, R8 a warehouse without company, R9 a cost object of another
-- user, R10 the cost object linked twice, R11 cancelled by return D4.
INSERT INTO KORVA_MAT.REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO,
                                 DOCUMENTO, SOLICITANTE, USUARIO_CRIACAO) VALUES
  (2025, 1, 1, NULL, 'JOAO', 'SISTEMA'), (2025, 2, 1, 'REQ-2', NULL, 'MARIA'),
  (2025, 3, 2, 'TRF-3', 'JOAO', NULL), (2025, 4, 1, 'REQ-4', 'JOAO', NULL),
  (2025, 5, 1, 'REQ-5', 'JOAO', NULL), (2025, 6, 1, 'REQ-6', 'JOAO', NULL),
  (2025, 7, 1, 'REQ-7', 'JOAO', NULL), (2025, 8, 1, 'REQ-8', 'JOAO', NULL),
  (2025, 9, 1, 'REQ-9', 'JOAO', NULL), (2025, 10, 1, 'REQ-10', 'JOAO', NULL),
  (2025, 11, 1, 'REQ-11', 'JOAO', NULL);
INSERT INTO KORVA_MAT.ITEM_REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM,
  CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, SEQUENCIAL_MATERIAL,
  QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO) VALUES
  (2025, 1, 1, 101, 10, 2, 900, 1, 5, 1.00, 45702.5),
  (2025, 2, 1, 101, 10, 2, NULL, NULL, 4, 2.50, 45703),
  (2025, 3, 1, 101, 10, 2, NULL, NULL, 1000, 1.00, 45703),
  (2025, 4, 1, 101, 10, 1, NULL, NULL, 1, 1.00, 45710 + 86391.0 / 86400),
  (2025, 5, 1, 101, 10, 1, NULL, NULL, 10, 1.00, 45710 + 86392.0 / 86400),
  (2025, 6, 1, 101, 10, 1, NULL, NULL, 100, 1.00, 45699.9999),
  (2025, 7, 1, 103, 10, 1, NULL, NULL, 50, 1.00, 45705),
  (2025, 8, 1, 101, 30, 1, NULL, NULL, 60, 1.00, 45705),
  (2025, 9, 1, 101, 10, 4, NULL, NULL, 70, 1.00, 45705),
  (2025, 10, 1, 101, 10, 5, NULL, NULL, 2, 1.25, 45705),
  (2025, 11, 1, 106, 10, 1, NULL, NULL, 5, 2.00, 45706);

-- Product requisitions: RP1 in kg with its ledger entry, RP2 in Kg and RP3 in UN without one,
-- RP4 a transfer.
INSERT INTO KORVA_VEN.PRODUTO VALUES (1, 102, 'Arame'), (2, 101, 'Parafuso');
INSERT INTO KORVA_VEN.CONTA_CORRENTE_PRODUTO VALUES (1, 1, 2, 7.5, 45703);
INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO VALUES
  (1, 1, 10, 45703, NULL), (2, 1, 10, 45704, 'RP-2'), (3, 1, 10, 45704, 'RP-3'),
  (4, 2, 10, 45704, 'RP-4');
INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO_ITEM VALUES
  (1, 1, 1, 1, 3, 'kg', 2, 7.5, 9.99, 'PEDRO'),
  (2, 1, 1, NULL, 3, 'Kg', 99, 1.25, 4.00, 'PEDRO'),
  (3, 1, 2, NULL, 3, 'UN', 3, 50, 2.00, 'PEDRO'),
  (4, 1, 2, NULL, 3, 'UN', 500, 0, 1.00, 'PEDRO');

-- Returns: D1 with a ledger entry, D2 without one of a material never received, D3 without
-- one at the average cost of its company, D4 cancelling R11.
INSERT INTO KORVA_MAT.DEVOLUCAO(ANO_DEVOLUCAO, NUMERO_DEVOLUCAO, CODIGO_ALMOXARIFADO, DATA) VALUES
  (2025, 1, 10, 45704), (2025, 2, 10, 45705), (2025, 3, 10, 45705), (2025, 4, 10, 45706);
INSERT INTO KORVA_MAT.ITEM_DEVOLUCAO VALUES
  (2025, 1, 1, 101, 2, 900, 3, 2),
  (2025, 2, 1, 105, 2, NULL, NULL, 3),
  (2025, 3, 1, 101, 2, NULL, NULL, 100),
  (2025, 4, 1, 106, 1, NULL, NULL, 5);

-- Receiving notes: N1 and N2 into stock (the average cost of 101: (10 x 1 + 20 x 2.001) / 30),
-- N3 applied to two cost objects, N4 on the last day at 06:00, N5 a service, N6 without price,
-- N7 of company 7 and N8 later at company 1 (the last price of 104 overall).
INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA VALUES (1, 'Compra');
INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA,
  NOTA_ENTRADA, DATA_ENTRADA, USUARIO, CODIGO_EMPRESA) VALUES
  (1, 1, 4001, 45690, 'COMPRAS', 1), (2, 1, 4002, 45695, 'COMPRAS', 1),
  (3, 1, 5001, 45706, 'COMPRAS', 1), (4, 1, 5002, 45710.25, 'COMPRAS', 1),
  (5, 1, 5003, 45706, 'COMPRAS', 1), (6, 1, 5004, 45707, 'COMPRAS', 1),
  (7, 1, 5005, 45708, 'COMPRAS', 7), (8, 1, 4003, 45709, 'COMPRAS', 1);
INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,
  QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES
  (1, 101, 10, 10, 1.00, 0), (2, 101, 10, 20, 2.001, 0), (3, 101, 10, 8, 2.50, 1),
  (4, 102, 10, 1000, 3.20, 1), (5, 201, 10, 1, 150.00, 1), (6, 107, 10, 2, NULL, 1),
  (7, 104, 20, 2, 4.00, 1), (8, 104, 10, 1, 9.00, 0);
INSERT INTO KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL,
  CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO) VALUES
  (3, 101, 10, 2, 901), (3, 101, 10, 3, NULL), (4, 102, 10, 2, NULL), (5, 201, 10, 2, NULL),
  (6, 107, 10, 1, NULL), (7, 104, 20, 2, 901);
)";

// Runs a whole script, statement by statement, and stops at the first error; what ran before it
// stays, as the scripts open no transaction. The fatal assertion leaves only this function, so the
// caller carries on after a failure.
void executa(sqlite3* db, const QString& sql) {
    char* erro = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro);
    // Copied and freed before the assertion, which may return early and would leak the message.
    // SQLite leaves the pointer null on success, and a std::string cannot be built from null.
    const std::string mensagem = erro ? erro : "";
    sqlite3_free(erro);
    ASSERT_EQ(rc, SQLITE_OK) << mensagem;
}

// Takes what stands before the first " - ": "5 - Almoxarifado Central" gives 5, and later
// separators in the description do no harm. Empty or non-numeric text gives 0, so such rows gather
// under key 0.
qint64 codigoDoObjeto(const Variant& descricao) {
    return descricao.toString().section(QStringLiteral(" - "), 0, 0).toLongLong();
}

} // namespace

// A derived fixture that wants a database on disk must set pasta before calling this, since the
// server is opened here.
void ConsumoFixture::SetUp() {
    server::TestServer::registerDriver();
    // The user name has to match the links in kDados: the company list and the cost-object access
    // both depend on DEMO.
    handle = server::TestServer::open(pasta, QStringLiteral("DEMO"));
    // The literal holds accented names in UTF-8 and executa encodes to UTF-8 again, so decoding it
    // any other way would garble them.
    executa(handle, QString::fromUtf8(kDados));
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.attach(handle);
}

// The database lets go of the handle before the server closes it. Closing the database does not
// close the handle, which is why a test can attach another connection and come back to this one.
void ConsumoFixture::TearDown() {
    database.close();
    server::TestServer::close(handle);
}

void ConsumoFixture::prepara(const QList<int>& objetos, sqlite3* conexao) {
    conexao = conexao ? conexao : handle;
    executa(conexao, QStringLiteral("DELETE FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1"));
    for (int objeto : objetos)
        executa(conexao,
                QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN(CHAVE, NUMERO) VALUES (1, %1)")
                    .arg(objeto));
}

// Zero in a CODIGO_ filter means no filter, while zero in ESTOQUE, ADMATERIAL or ADSERVICO leaves
// that kind out. Keys must be upper case, because vincula looks them up that way.
Parametros ConsumoFixture::padrao() {
    return {
        {QStringLiteral("DATA_INICIAL"), Variant::dateTime(kDataInicial)},
        {QStringLiteral("DATA_FINAL"), Variant::dateTime(kDataFinal)},
        {QStringLiteral("TIPO"), Variant(0.0)},
        {QStringLiteral("EXIBE_OBJETO"), Variant(1.0)},
        {QStringLiteral("EXIBE_FAMILIA"), Variant(1.0)},
        {QStringLiteral("EXIBE_MATERIAL"), Variant(1.0)},
        {QStringLiteral("VALOR"), Variant(0)},
        {QStringLiteral("ESTOQUE"), Variant(1.0)},
        {QStringLiteral("ADMATERIAL"), Variant(1.0)},
        {QStringLiteral("ADSERVICO"), Variant(1.0)},
        {QStringLiteral("CODIGO_MATERIAL"), Variant(0.0)},
        {QStringLiteral("CODIGO_ALMOXARIFADO"), Variant(0.0)},
        {QStringLiteral("CODIGO_FAMILIA"), Variant(0.0)},
        {QStringLiteral("CODIGO_GRUPO"), Variant(0.0)},
        {QStringLiteral("CODIGO_EMPRESA"), Variant(0.0)},
        {QStringLiteral("TODOS_OBJ_CUSTO"), Variant(1.0)},
        {QStringLiteral("INCLUIR_FILHOS"), Variant(QStringLiteral("N"))},
    };
}

// Walks the parameters of the text, not the supplied values, so one set of defaults serves
// statements that use only some of them. The other side of this is that a misspelled key in
// parametros goes unnoticed and the default stays in force. Needs the SQL to be set already.
void ConsumoFixture::vincula(Query& query, const Parametros& parametros) {
    Parametros valores = padrao();
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        valores.insert(it.key().toUpper(), it.value());
    for (platform::db::Param& param : query.params()) {
        const QString nome = param.name().toUpper();
        // Not fatal: the missing parameter is reported and bound to null, so the remaining ones
        // are still checked. CODIGO_OBJETO_LINHA, for one, has no default and must come from the
        // caller.
        EXPECT_TRUE(valores.contains(nome)) << "parâmetro sem valor: " << nome.toStdString();
        param.setValue(valores.value(nome, Variant::null()));
    }
}

// The text must be set before binding, as it defines the parameters, and binding must precede
// opening. No rows gives an empty vector.
std::vector<Linha> ConsumoFixture::abre(const QStringList& sql, const Parametros& parametros) {
    Query query;
    query.setSql(sql);
    vincula(query, parametros);
    query.open();
    std::vector<Linha> linhas;
    for (query.first(); !query.eof(); query.next()) {
        Linha linha;
        // Rows are keyed by upper-case name, so of two columns with the same name only the later
        // one would remain.
        for (int i = 0; i < query.fieldCount(); ++i)
            linha.insert(query.field(i).fieldName().toUpper(), query.field(i).value());
        linhas.push_back(linha);
    }
    return linhas;
}

// Needed beside abre because a Linha sorts its columns by name and loses the order of the
// statement.
QStringList ConsumoFixture::colunas(const QStringList& sql) {
    Query query;
    query.setSql(sql);
    vincula(query, {});
    query.open();
    QStringList nomes;
    for (const QString& nome : query.fieldNames())
        nomes.append(nome.toUpper());
    return nomes;
}

// An object without rows has no key, which differs from a sum of zero, and keys come out
// ascending. Object 3, for example, sums RP1 to RP3 and its share of N3: 7.5 + 1.25 + 3 + 8 =
// 19.75. Returns count as negative, so object 2 ends at 5 + 4 - 2 - 3 - 100 + 8 + 2 + 1 = -85.
QMap<qint64, double> quantidadePorObjeto(const std::vector<Linha>& linhas) {
    QMap<qint64, double> soma;
    for (const Linha& linha : linhas)
        soma[codigoDoObjeto(linha.value(QStringLiteral("DESC_OBJETO_CUSTO")))] +=
            linha.value(QStringLiteral("QUANTIDADE")).toDouble();
    return soma;
}

// Adds the rows as they come, including those repeated by a double access link; the whole fixture
// gives 1 - 85 + 19.75 + 4 = -60.25. No rows gives 0, so a zero total alone does not show that
// anything was read.
double quantidadeTotal(const std::vector<Linha>& linhas) {
    double soma = 0;
    for (const Linha& linha : linhas)
        soma += linha.value(QStringLiteral("QUANTIDADE")).toDouble();
    return soma;
}
