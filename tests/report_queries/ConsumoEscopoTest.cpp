// Which movements each statement takes: the cost-object scope, the access links and the filters.
#include "ConsumoFixture.h"
#include "report/sql/ConsumoSql.h"
#include "server/TestServer.h"

#include <QTemporaryDir>
#include <functional>

namespace {

struct Texto {
    const char* nome;
    std::function<QStringList()> sql;
};

const Texto kTextos[] = {
    {"Q_Relatorio", ConsumoSql::relatorio},
    {"Q_RelatorioObjetoCusto", ConsumoSql::relatorioObjetoCusto},
    {"Q_RelatorioDetalhe", ConsumoSql::relatorioDetalhe},
    {"Q_RelatorioObjetoCustoDetalhe", ConsumoSql::relatorioObjetoCustoDetalhe},
};

// Quantities per cost object over the whole fixture: 4 is another user's and never shows
// (nor R9), 5 is linked twice (R10, 2 units, counted twice).
const QMap<qint64, double> kPorObjeto = {{1, 1}, {2, -85}, {3, 19.75}, {5, 4}};

QMap<qint64, double> apenas(std::initializer_list<qint64> objetos) {
    QMap<qint64, double> resultado;
    for (qint64 objeto : objetos)
        resultado.insert(objeto, kPorObjeto.value(objeto));
    return resultado;
}

} // namespace

TEST_F(ConsumoFixture, EscopoDosObjetosDeCusto) {
    // Tree: 1 > 2 > 3 and 1 > 4; 5 alone.
    struct Caso {
        const char* nome;
        double todos;
        QList<int> preparados;
        const char* filhos;
        QMap<qint64, double> esperado;
    };
    const Caso casos[] = {
        {"todos, também sem nada preparado", 1, {}, "N", kPorObjeto},
        {"nenhum preparado", 0, {}, "S", {}},
        {"raiz com filhos", 0, {1}, "S", apenas({1, 2, 3})},
        {"raiz sem filhos", 0, {1}, "N", apenas({1})},
        {"pai e filho preparados contam uma vez", 0, {1, 2}, "S", apenas({1, 2, 3})},
        {"preparado duas vezes conta uma vez", 0, {2, 2}, "N", apenas({2})},
        {"filho não preparado fica de fora", 0, {2}, "N", apenas({2})},
        {"filho com neto", 0, {2}, "S", apenas({2, 3})},
        {"objeto de outro usuário", 0, {4}, "S", {}},
        {"ligado duas vezes ao usuário", 0, {5}, "N", apenas({5})},
        {"código inexistente", 0, {99}, "S", {}},
    };
    for (const Caso& caso : casos) {
        prepara(caso.preparados);
        for (const Texto& texto : kTextos) {
            SCOPED_TRACE(std::string(caso.nome) + " em " + texto.nome);
            const auto linhas = abre(
                texto.sql(), {{"TODOS_OBJ_CUSTO", caso.todos}, {"INCLUIR_FILHOS", caso.filhos}});
            const auto obtido = quantidadePorObjeto(linhas);
            ASSERT_EQ(obtido.keys(), caso.esperado.keys());
            for (qint64 objeto : caso.esperado.keys())
                EXPECT_NEAR(obtido.value(objeto), caso.esperado.value(objeto), 1e-9) << objeto;
        }
    }
}

TEST_F(ConsumoFixture, FiltrosEPeriodo) {
    // Every case gives the same total quantity in the four statements. Material 103 (no group)
    // and warehouse 30 (no company) never count; R3 and RP4 are transfers.
    struct Caso {
        const char* nome;
        Parametros parametros;
        double quantidade;
    };
    const Caso casos[] = {
        {"sem filtro", {}, -60.25},
        {"material", {{"CODIGO_MATERIAL", 101.0}}, -69},
        {"almoxarifado", {{"CODIGO_ALMOXARIFADO", 20.0}}, 2},
        {"família", {{"CODIGO_FAMILIA", 2.0}}, 1},
        {"grupo", {{"CODIGO_GRUPO", 2.0}}, -3},
        {"empresa 1", {{"CODIGO_EMPRESA", 1.0}}, -62.25},
        {"empresa 7", {{"CODIGO_EMPRESA", 7.0}}, 2},
        {"só aplicações diretas", {{"ESTOQUE", 0.0}}, 19},
        {"só estoque", {{"ADMATERIAL", 0.0}, {"ADSERVICO", 0.0}}, -79.25},
        {"só serviços", {{"ESTOQUE", 0.0}, {"ADMATERIAL", 0.0}}, 1},
        {"só materiais aplicados", {{"ESTOQUE", 0.0}, {"ADSERVICO", 0.0}}, 18},
        // The last day extends to 23:59:51 for stock; notes of day 45706 at 00:00 count.
        {"até o dia 45705", {{"DATA_FINAL", platform::db::Variant::dateTime(45705)}}, -80.25},
        {"até o dia 45706", {{"DATA_FINAL", platform::db::Variant::dateTime(45706)}}, -63.25},
    };
    for (const Caso& caso : casos)
        for (const Texto& texto : kTextos) {
            SCOPED_TRACE(std::string(caso.nome) + " em " + texto.nome);
            EXPECT_NEAR(quantidadeTotal(abre(texto.sql(), caso.parametros)), caso.quantidade, 1e-9);
        }
}

// Two users' runs at the same time on one server: each connection stages its cost objects for
// itself alone, as in an Oracle session's temporary table.
class ConsumoDuasSessoes : public ConsumoFixture {
protected:
    void SetUp() override {
        pasta = diretorio.path();
        ConsumoFixture::SetUp();
        outra = server::TestServer::open(pasta, QStringLiteral("DEMO"));
    }
    void TearDown() override {
        server::TestServer::close(outra);
        ConsumoFixture::TearDown();
    }

    QMap<qint64, double> consumoEm(sqlite3* conexao) {
        database.close();
        database.attach(conexao);
        return quantidadePorObjeto(abre(ConsumoSql::relatorio(), {{"TODOS_OBJ_CUSTO", 0.0}}));
    }

    QTemporaryDir diretorio;
    sqlite3* outra = nullptr;
};

TEST_F(ConsumoDuasSessoes, CadaConexaoLeSoOsObjetosQueElaPreparou) {
    prepara({2});
    prepara({3, 5}, outra);
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(consumoEm(handle).keys(), QList<qint64>{2});
        EXPECT_EQ(consumoEm(outra).keys(), (QList<qint64>{3, 5}));
    }
    prepara({}, outra);
    EXPECT_EQ(consumoEm(handle).keys(), QList<qint64>{2});
    EXPECT_TRUE(consumoEm(outra).isEmpty());
}

TEST_F(ConsumoDuasSessoes, OsObjetosPreparadosTerminamComAConexao) {
    prepara({2}, outra);
    server::TestServer::close(outra);
    outra = server::TestServer::open(pasta, QStringLiteral("DEMO"));
    EXPECT_TRUE(consumoEm(outra).isEmpty());
}
