#include "XlsxCells.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The demo host as a new user runs it on a machine without a display: one small demo database
// shared by the cases, the report written to PDF files and read back with pdftotext.
class DemoHostTest : public ::testing::Test {
protected:
    struct Saida {
        int codigo = -1;
        QString erros;
    };

    static void SetUpTestSuite() { pasta = std::make_unique<QTemporaryDir>(); }
    static void TearDownTestSuite() { pasta.reset(); }

    static Saida executa(QStringList argumentos) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta->path());
        QProcess host;
        host.setProcessEnvironment(ambiente);
        argumentos << QStringLiteral("--db") << pasta->filePath(QStringLiteral("db"))
                   << QStringLiteral("--scale") << QStringLiteral("300");
        host.start(QStringLiteral(KORVA_DEMO_HOST), argumentos);
        EXPECT_TRUE(host.waitForFinished(60000));
        return {host.exitCode(), QString::fromUtf8(host.readAllStandardError())};
    }

    static QString texto(const QString& pdf) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(20000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    static inline std::unique_ptr<QTemporaryDir> pasta;
};

TEST_F(DemoHostTest, WithoutADisplayTheDefaultRunWritesTheFamilySummary) {
    const QString pdf = pasta->filePath(QStringLiteral("db/consumo-por-objeto-de-custo.pdf"));
    const Saida saida = executa({});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("Gerando o relatório: página 1"));
    EXPECT_TRUE(saida.erros.contains("Relatório gravado em " + pdf)) << saida.erros.toStdString();
    const QString relatorio = texto(pdf);
    for (const char* esperado :
         {"Consumo por Objeto de Custo", "SUP051", "Empresa: <Todas>", "Família", "Quantidade",
          "Total", "Objetos de Custo: (0) - <Todos>", "Materiais: Estoque/Aplicação Direta",
          "VALDORIN Software", "Usuário: DEMO"})
        EXPECT_TRUE(relatorio.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST_F(DemoHostTest, OptionsReachTheWindowAndRefusalsEndWithTheirMessage) {
    struct Caso {
        QStringList argumentos;
        int codigo;
        QStringList esperados;
    };
    const Caso casos[] = {
        {{"--empresa", "1", "--resumo", "objeto", "--segundo-nivel", "--ultima-compra", "--itens",
          "estoque"},
         0,
         {"Empresa: ( 01)", "Objeto Custo:", "Valor Unitário Por: Última compra",
          "Materiais: Estoque "}},
        {{"--detalhes", "--inicio", "01/01/2000", "--fim", "31/12/2099"},
         0,
         {"Consumo por Objeto de Custo - Analítico", "Período: 01/01/2000 a 31/12/2099"}},
        {{"--objetos", "99999"},
         1,
         {"Objeto Custo (99999) não cadastrado ou não permitido para o usuário!"}},
        {{"--itens", "nenhum"}, 1, {"Selecione pelo menos um Item!"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const QString pdf = pasta->filePath(QStringLiteral("caso.pdf"));
        const Saida saida = executa(QStringList{"--pdf", pdf} + c.argumentos);
        EXPECT_EQ(saida.codigo, c.codigo) << saida.erros.toStdString();
        EXPECT_EQ(QFile::exists(pdf), c.codigo == 0);
        const QString resultado = c.codigo == 0 ? texto(pdf) : saida.erros;
        for (const QString& esperado : c.esperados)
            EXPECT_TRUE(resultado.contains(esperado)) << esperado.toStdString();
        QFile::remove(pdf);
    }
}

// The spreadsheet of the family summary: the header once, the captions, one row per family and
// the grand total, which the values of the rows add up to.
TEST_F(DemoHostTest, XlsxOptionWritesTheReportAsASpreadsheet) {
    const QString planilha = pasta->filePath(QStringLiteral("consumo.xlsx"));
    const Saida saida = executa({"--xlsx", planilha});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("Relatório gravado em " + planilha));
    const QStringList celulas = xlsxCells(planilha);
    EXPECT_EQ(celulas.value(0), "A1 | s | Consumo por Objeto de Custo | b");
    const QStringList legendas = celulas.filter(QRegularExpression("^[A-D]12 "));
    EXPECT_EQ(legendas, QStringList({"A12 | s | Família | b", "B12 | s | Quantidade | b",
                                     "C12 | s | Valor Unitário | b", "D12 | s | Valor | b"}));
    // Column D holds each family's value; the bold one is the grand total.
    double soma = 0;
    double total = 0;
    int familias = 0;
    for (const QString& celula : celulas) {
        const bool valor = celula.startsWith('D') && celula.contains(" | n | ") &&
                           celula.section(' ', 0, 0).mid(1).toInt() > 12;
        if (!valor)
            continue;
        const double numero = celula.section(" | ", 2, 2).toDouble();
        if (celula.endsWith(" | b")) {
            total = numero;
        } else {
            soma += numero;
            ++familias;
        }
    }
    EXPECT_EQ(celulas.filter(" | s | Total | b").size(), 1);
    EXPECT_GT(familias, 3);
    EXPECT_NEAR(total, soma, 0.01);
}
