// Saved filter sets: what one user saves, another does not see unless shared; names are
// checked; a file this version cannot read is reported and never written over.
#include "report/FiltrosSalvos.h"

#include "platform/error/UserError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FiltrosSalvosTest : public ::testing::Test {
protected:
    FiltrosSalvos de(const QString& usuario) const { return FiltrosSalvos(usuario, pasta.path()); }

    static FiltroSalvo exemplo(const QString& nome) {
        FiltroSalvo filtro;
        filtro.nome = nome;
        filtro.empresa = 7;
        filtro.periodo = PeriodoRelativo::MesAnterior;
        filtro.familia = 12;
        filtro.grupo = 3;
        filtro.material = 9999999;
        filtro.almoxarifado = 2;
        filtro.objetos = {QStringLiteral("1"), QStringLiteral("222")};
        filtro.filhos = false;
        filtro.resumo = 1;
        filtro.segundoNivel = false;
        filtro.materiais = true;
        filtro.detalhes = true;
        filtro.valor = 1;
        filtro.estoque = false;
        filtro.aplicacaoMateriais = true;
        filtro.aplicacaoServicos = true;
        return filtro;
    }

    QByteArray conteudo(const QString& nome) const {
        QFile file(pasta.filePath(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir pasta;
};

} // namespace

TEST_F(FiltrosSalvosTest, ASetReadsBackAsSavedWithItsRelativePeriod) {
    FiltroSalvo fixo = exemplo(QStringLiteral("Fixo de 2024"));
    fixo.periodo = PeriodoRelativo::Fixo;
    fixo.inicio = QDate(2024, 2, 1);
    fixo.fim = QDate(2024, 2, 29);
    fixo.comparar = 3;
    fixo.comparacaoInicio = QDate(2023, 2, 1);
    fixo.comparacaoFim = QDate(2023, 2, 28);
    de(QStringLiteral("ANA")).salva(exemplo(QStringLiteral("Mensal")));
    EXPECT_TRUE(conteudo(QStringLiteral("usuario-ANA.json")).contains("\"versao\": 1"));
    de(QStringLiteral("ANA")).salva(fixo);
    // A module that knows only the first format would run these sets without their comparison.
    EXPECT_TRUE(conteudo(QStringLiteral("usuario-ANA.json")).contains("\"versao\": 2"));

    const QList<FiltroSalvo> lidos = de(QStringLiteral("ANA")).lista();
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].nome, QStringLiteral("Fixo de 2024"));
    const FiltroSalvo& mensal = lidos[1];
    const FiltroSalvo esperado = exemplo(QStringLiteral("Mensal"));
    EXPECT_EQ(mensal.paraJson(), esperado.paraJson());
    EXPECT_EQ(mensal.datas(QDate(2027, 1, 4)), std::pair(QDate(2026, 12, 1), QDate(2026, 12, 31)));
    EXPECT_EQ(mensal.datas(QDate(2024, 3, 10)), std::pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(lidos[0].datas(QDate(2027, 1, 4)), std::pair(fixo.inicio, fixo.fim));
    EXPECT_EQ(lidos[0].paraJson(), fixo.paraJson());
    EXPECT_EQ(lidos[0].comparacaoFim, QDate(2023, 2, 28));
    EXPECT_EQ(mensal.comparar, 0);
}

TEST_F(FiltrosSalvosTest, OnlySharedSetsReachOtherUsers) {
    FiltroSalvo compartilhado = exemplo(QStringLiteral("Da equipe"));
    compartilhado.compartilhado = true;
    de(QStringLiteral("ANA")).salva(exemplo(QStringLiteral("Meu")));
    de(QStringLiteral("ANA")).salva(compartilhado);

    const QList<FiltroSalvo> doBruno = de(QStringLiteral("BRUNO")).lista();
    ASSERT_EQ(doBruno.size(), 1);
    EXPECT_EQ(doBruno[0].nome, QStringLiteral("Da equipe"));
    EXPECT_TRUE(doBruno[0].compartilhado);
    EXPECT_THROW(de(QStringLiteral("BRUNO")).filtro(QStringLiteral("Meu")), platform::UserError);
    // A user name is a file name only through its letters and digits.
    EXPECT_NO_THROW(de(QStringLiteral("../../x")).salva(exemplo(QStringLiteral("A"))));
    EXPECT_TRUE(QFile::exists(
        pasta.filePath(QStringLiteral("usuario-%002e%002e%002f%002e%002e%002fx.json"))));
}

TEST_F(FiltrosSalvosTest, NamesAreCheckedRenamedAndDeleted) {
    FiltrosSalvos filtros = de(QStringLiteral("ANA"));
    filtros.salva(exemplo(QStringLiteral("Mensal")));
    filtros.salva(exemplo(QStringLiteral("Anual")));
    const struct {
        std::function<void()> acao;
        const char* mensagem;
    } recusas[] = {
        {[&] { filtros.salva(exemplo(QStringLiteral("  "))); }, "Informe o nome do filtro salvo."},
        {[&] { filtros.salva(exemplo(QStringLiteral("mensal"))); },
         "Já existe um filtro salvo com o nome \"mensal\"."},
        {[&] { filtros.renomeia(QStringLiteral("Anual"), QStringLiteral("MENSAL")); },
         "Já existe um filtro salvo com o nome \"MENSAL\"."},
        {[&] { filtros.exclui(QStringLiteral("Trimestral")); },
         "Não há filtro salvo com o nome \"Trimestral\"."},
    };
    for (const auto& recusa : recusas) {
        try {
            recusa.acao();
            ADD_FAILURE() << "aceito: " << recusa.mensagem;
        } catch (const platform::UserError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(recusa.mensagem));
        }
    }
    FiltroSalvo outro = exemplo(QStringLiteral("Mensal"));
    outro.familia = 1;
    filtros.salva(outro, true);
    EXPECT_EQ(filtros.filtro(QStringLiteral("Mensal")).familia, 1);
    filtros.renomeia(QStringLiteral("Anual"), QStringLiteral(" Anual 2026 "));
    filtros.exclui(QStringLiteral("Mensal"));
    ASSERT_EQ(filtros.lista().size(), 1);
    EXPECT_EQ(filtros.lista()[0].nome, QStringLiteral("Anual 2026"));
}

TEST_F(FiltrosSalvosTest, AFileThisVersionCannotReadIsToldAndNeverWrittenOver) {
    const struct {
        const char* conteudo;
        const char* inicio;
    } arquivos[] = {
        {R"({"versao": 3, "filtros": []})", "Os filtros salvos em"},
        {R"({"versao": 1, "filtros": [)", "O arquivo de filtros salvos"},
        {R"({"versao": 1, "filtros": [{"nome": "X", "periodo": "semana"}]})",
         "O filtro salvo \"X\" não pôde ser lido"},
        {R"({"versao": 2, "filtros": [{"nome": "X", "periodo": "mes-atual", "comparar": "semana"}]})",
         "O filtro salvo \"X\" não pôde ser lido: a comparação"},
        {R"({"versao": 2, "filtros": [{"nome": "X", "periodo": "mes-atual", "comparar": "datas"}]})",
         "O filtro salvo \"X\" não pôde ser lido: as datas do período de comparação"},
    };
    for (const auto& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.conteudo);
        const QString nome = QStringLiteral("usuario-ANA.json");
        {
            QFile file(pasta.filePath(nome));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(arquivo.conteudo);
        }
        FiltrosSalvos filtros = de(QStringLiteral("ANA"));
        try {
            filtros.salva(exemplo(QStringLiteral("Novo")));
            ADD_FAILURE() << "gravado";
        } catch (const platform::UserError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(arquivo.inicio)))
                << e.message().toStdString();
        }
        EXPECT_THROW(filtros.lista(), platform::UserError);
        EXPECT_EQ(conteudo(nome), QByteArray(arquivo.conteudo));
    }
}
