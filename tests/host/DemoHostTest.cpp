#include "XlsxCells.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

    // With the demo data of the suite's first run, or (with scale) made anew.
    static std::unique_ptr<QProcess> inicia(QStringList argumentos, bool gera = true) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta->path());
        auto host = std::make_unique<QProcess>();
        host->setProcessEnvironment(ambiente);
        argumentos << QStringLiteral("--db") << pasta->filePath(QStringLiteral("db"));
        if (gera)
            argumentos << QStringLiteral("--scale") << QStringLiteral("300");
        host->start(QStringLiteral(KORVA_DEMO_HOST), argumentos);
        return host;
    }

    static Saida executa(const QStringList& argumentos) {
        const std::unique_ptr<QProcess> host = inicia(argumentos);
        EXPECT_TRUE(host->waitForFinished(60000));
        return {host->exitCode(), QString::fromUtf8(host->readAllStandardError())};
    }

    static QString texto(const QString& pdf) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(20000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Lines of "pdfimages -list" after its two heading lines: one per picture.
    static QStringList imagens(const QString& pdf) {
        QProcess pdfimages;
        pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        EXPECT_TRUE(pdfimages.waitForFinished(20000));
        QStringList linhas =
            QString::fromUtf8(pdfimages.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return linhas.mid(2);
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
    // A summary: each of the demo's eight families once, on one page.
    for (const char* familia : {"1 - Matérias-primas", "8 - Serviços"})
        EXPECT_EQ(relatorio.count(QString::fromUtf8(familia)), 1) << familia;
    EXPECT_EQ(relatorio.count(QStringLiteral("Página:")), 1);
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
        {{"--inicio", "01/01/2000", "--fim", "31/12/2000"},
         1,
         {"Nenhum consumo encontrado para os filtros informados."}},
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

TEST_F(DemoHostTest, EveryOptionReachesItsControlBeforeTheRun) {
    struct Caso {
        QStringList argumentos;
        QStringList estado;
    };
    const Caso casos[] = {
        {{},
         {"empresa=0 ", "familia=0 ", "grupo=0 ", "material=0 ", "almoxarifado=0 ",
          "objetos= ", "filhos=S", "resumo=familia", "segundo-nivel=N", "materiais=N", "detalhes=N",
          "valor=custo-medio", "estoque=S", "aplicacao-materiais=S", "aplicacao-servicos=S"}},
        {{"--empresa",      "1",
          "--inicio",       "01/01/2000",
          "--fim",          "31/12/2099",
          "--familia",      "1",
          "--grupo",        "11",
          "--material",     "10001",
          "--almoxarifado", "1",
          "--objetos",      "1,12",
          "--sem-filhos",   "--resumo",
          "objeto",         "--segundo-nivel",
          "--materiais",    "--ultima-compra",
          "--itens",        "estoque,servicos"},
         {"empresa=1 ", "inicio=01/01/2000", "fim=31/12/2099", "familia=1 ", "grupo=11 ",
          "material=10001 ", "almoxarifado=1 ", "objetos=1,12 ", "filhos=N", "resumo=objeto",
          "segundo-nivel=S", "materiais=S", "valor=ultima-compra", "estoque=S",
          "aplicacao-materiais=N", "aplicacao-servicos=S"}},
        {{"--detalhes", "--objetos", "12"}, {"detalhes=S", "objetos=12 ", "filhos=S"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const QString pdf = pasta->filePath(QStringLiteral("estado.pdf"));
        const Saida saida = executa(QStringList{"--pdf", pdf} + c.argumentos);
        // The state comes before the run; whether the narrow filters find any consumption does not
        // matter here.
        ASSERT_TRUE(saida.erros.contains("Filtros: ")) << saida.erros.toStdString();
        const QString filtros =
            saida.erros.section(QStringLiteral("Filtros: "), 1).section('\n', 0, 0);
        for (const QString& esperado : c.estado)
            EXPECT_TRUE(filtros.contains(esperado))
                << esperado.toStdString() << " in " << filtros.toStdString();
        QFile::remove(pdf);
    }
}

TEST_F(DemoHostTest, CloseAfterEndsTheRunWhateverIsOpen) {
    const QStringList casos[] = {
        {"--close-after", "1"},
        {"--close-after", "1500", "--falha-contabil", "KORVA.PERMISSAO_EMPRESA"},
        {"--close-after", "300", "--modeless"},
    };
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Saida saida = executa(argumentos);
        EXPECT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    }
}

TEST(DemoHostWithoutDisplay, ChoosesOffscreenByItself) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* nome : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(nome));
    QProcess host;
    host.setProcessEnvironment(ambiente);
    host.start(QStringLiteral(KORVA_DEMO_HOST), {QStringLiteral("--help")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(host.readAllStandardOutput().contains("--close-after"));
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

// The flat table of the family summary as CSV: a byte-order mark, captions, a row per line of
// the report with decimal commas; its values add up to the spreadsheet's grand total.
TEST_F(DemoHostTest, CsvOptionWritesTheReportRows) {
    const QString arquivo = pasta->filePath(QStringLiteral("consumo"));
    const Saida saida = executa({"--csv", arquivo});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    QFile csv(arquivo + QStringLiteral(".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList linhas =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Código Família;Família;")))
        << linhas[0].toStdString();
    const int valor = static_cast<int>(linhas[0].split(';').indexOf(QStringLiteral("Valor")));
    ASSERT_GT(valor, 0);
    double soma = 0;
    for (const QString& linha : linhas.mid(1))
        soma += linha.split(';').value(valor).replace(',', '.').toDouble();
    const QString planilha = pasta->filePath(QStringLiteral("consumo.xlsx"));
    ASSERT_EQ(executa({"--xlsx", planilha}).codigo, 0);
    EXPECT_NEAR(xlsxCells(planilha).last().section(" | ", 2, 2).toDouble(), soma, 0.005);
}

// The host sets the session's company before binding the module, as the ERP does: the report
// prints that company's logo on every page, and nothing (and no error) for a company without one.
TEST_F(DemoHostTest, TheSessionCompanysLogoPrints) {
    const QString pdf = pasta->filePath(QStringLiteral("logo.pdf"));
    Saida saida = executa({"--pdf", pdf});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_FALSE(imagens(pdf).isEmpty());

    saida = executa({"--pdf", pdf, "--company", "3"});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_TRUE(imagens(pdf).isEmpty()) << imagens(pdf).join('\n').toStdString();
}

// A private copy of the always-full device (never the system's /dev/full), and an earlier
// report that a refused run must leave as it was.
TEST_F(DemoHostTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const QString device = pasta->filePath(QStringLiteral("full"));
    if (geteuid() != 0 || mknod(QFile::encodeName(device), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs root";
    const Saida saida = executa({"--pdf", device});
    EXPECT_EQ(saida.codigo, 1) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("não é um arquivo comum")) << saida.erros.toStdString();
    EXPECT_FALSE(saida.erros.contains("Relatório gravado"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(device), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    EXPECT_EQ(status.st_rdev, makedev(1, 7));
    QFile::remove(device);
}

// Two users print at the same time on one server, each with its own cost object: neither
// report shows the other's.
TEST_F(DemoHostTest, TwoRunsAtOnceKeepTheirOwnCostObjects) {
    executa({"--pdf", pasta->filePath(QStringLiteral("preparo.pdf"))}); // the data, once
    struct Execucao {
        QString pdf;
        QString objeto;
        QString cabecalho;
        QString alheio;
        std::unique_ptr<QProcess> processo;
    };
    Execucao execucoes[] = {
        {pasta->filePath(QStringLiteral("a.pdf")), "2111", "Objetos de Custo: 2111 - Moinho 1",
         "Comercial", nullptr},
        {pasta->filePath(QStringLiteral("b.pdf")), "3", "Objetos de Custo: 3 - Comercial",
         "Moinho 1", nullptr},
    };
    for (int rodada = 0; rodada < 2; ++rodada) {
        for (Execucao& e : execucoes)
            e.processo =
                inicia({"--pdf", e.pdf, "--resumo", "objeto", "--objetos", e.objeto}, false);
        for (Execucao& e : execucoes) {
            ASSERT_TRUE(e.processo->waitForFinished(60000));
            ASSERT_EQ(e.processo->exitCode(), 0) << e.processo->readAllStandardError().data();
            const QString relatorio = texto(e.pdf);
            EXPECT_TRUE(relatorio.contains(e.cabecalho)) << e.objeto.toStdString();
            EXPECT_FALSE(relatorio.contains(e.alheio)) << e.objeto.toStdString();
        }
    }
}
