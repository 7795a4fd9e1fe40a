#include "PrintedFigures.h"
#include "XlsxCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QThread>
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
    // errors: a file for the host's standard error instead of a pipe.
    static std::unique_ptr<QProcess> inicia(QStringList argumentos, bool gera = true,
                                            const QString& erros = {}) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta->path());
        // The host prints with the machine's separators; the figures read here are Brazilian.
        for (const char* local : {"LC_ALL", "LANG"})
            ambiente.insert(QString::fromLatin1(local), QStringLiteral("pt_BR.UTF-8"));
        auto host = std::make_unique<QProcess>();
        host->setProcessEnvironment(ambiente);
        if (!argumentos.contains(QStringLiteral("--db")))
            argumentos << QStringLiteral("--db") << pasta->filePath(QStringLiteral("db"));
        if (gera && !argumentos.contains(QStringLiteral("--scale")))
            argumentos << QStringLiteral("--scale") << QStringLiteral("300");
        if (!erros.isEmpty())
            host->setStandardErrorFile(erros);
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

    // The grand total's line of a summary's text.
    static QString linhaTotal(const QString& texto) {
        for (const QString& linha : texto.split(u'\n'))
            if (linha.trimmed().startsWith(QStringLiteral("Total ")))
                return linha;
        return {};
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

// What "--abrir-linha" writes: the movements behind the first line of the summary holding the
// text, whose grand total is that line's quantity and value; a text no line holds, or the
// analytic report, which has no such lines, is refused.
TEST_F(DemoHostTest, AbrirLinhaWritesTheMovementsBehindTheLine) {
    const auto linhaCom = [](const QString& texto, const QString& inicio) {
        for (const QString& linha : texto.split('\n'))
            if (linha.trimmed().startsWith(inicio))
                return linha;
        return QString();
    };
    const QString resumo = pasta->filePath(QStringLiteral("resumo.pdf"));
    ASSERT_EQ(executa({"--pdf", resumo}).codigo, 0);
    const QStringList familia4 = printedFigures(linhaCom(texto(resumo), "4 - Peças e manutenção"));
    ASSERT_EQ(familia4.size(), 2);

    const QString pdf = pasta->filePath(QStringLiteral("familia4.pdf"));
    Saida saida = executa({"--abrir-linha", "4 - ", "--pdf", pdf});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("Relatório gravado em " + pdf)) << saida.erros.toStdString();
    const QString lista = texto(pdf);
    for (const char* esperado :
         {"Consumo por Objeto de Custo - Lançamentos", "Família 4 - Peças e manutenção, ",
          "Família: (4) - Peças e manutenção", "Tipo: REQUISIÇÃO", "Usuário: DEMO"})
        EXPECT_TRUE(lista.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(lista.contains("Família: 1 - ")); // only family 4's movements
    EXPECT_EQ(printedFigures(linhaCom(lista, "Total")), familia4);

    const QString recusado = pasta->filePath(QStringLiteral("nenhuma.pdf"));
    saida = executa({"--abrir-linha", "Linha que não existe", "--pdf", recusado});
    EXPECT_EQ(saida.codigo, 1) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("nenhuma linha do resumo contém \"Linha que não existe\""))
        << saida.erros.toStdString();
    EXPECT_FALSE(QFile::exists(recusado));
    saida = executa({"--abrir-linha", "4 - ", "--detalhes", "--pdf", recusado});
    EXPECT_EQ(saida.codigo, 2) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("--detalhes")) << saida.erros.toStdString();
    EXPECT_FALSE(QFile::exists(recusado));
}

// A private copy of the always-full device (never the system's /dev/full), and an earlier
// report that a refused run must leave as it was.
TEST_F(DemoHostTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const QString device = pasta->filePath(QStringLiteral("full"));
    if (geteuid() != 0 || mknod(QFile::encodeName(device), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "making a device node needs root";
    for (const char* formato : {"--pdf", "--xlsx", "--csv"}) {
        SCOPED_TRACE(formato);
        const Saida saida = executa({formato, device});
        EXPECT_EQ(saida.codigo, 1) << saida.erros.toStdString();
        EXPECT_TRUE(saida.erros.contains("\"" + device + "\" não é um arquivo comum"))
            << saida.erros.toStdString();
        EXPECT_FALSE(saida.erros.contains("Relatório gravado"));
        EXPECT_FALSE(QFile::exists(device + "." + (formato + 2)));
    }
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

// A value that is not what its option takes is refused before anything runs, naming the
// option, with the usage code; nothing is written.
TEST_F(DemoHostTest, AnOptionValueThatIsNoValidCodeIsRefused) {
    const QStringList casos[] = {
        {"--empresa", "abc"},         {"--familia", "1e308"},
        {"--grupo", "NaN"},           {"--material", "12345678901234567890123"},
        {"--almoxarifado", "-1"},     {"--resumo", "qualquer"},
        {"--inicio", "31/02/2024"},   {"--fim", "amanhã"},
        {"--language", "9"},          {"--company", "x"},
        {"--scale", "1.5"},           {"--close-after", "logo"},
        {"--material", "9999999999"}, {"--itens", "nenhum"},
        {"--itens", "estoque,xyz"},   {"--abrir-linha", ""},
    };
    const QString pdf = pasta->filePath(QStringLiteral("recusado.pdf"));
    for (const QStringList& argumentos : casos) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Saida saida = executa(QStringList{"--pdf", pdf} + argumentos);
        EXPECT_EQ(saida.codigo, 2) << saida.erros.toStdString();
        EXPECT_TRUE(saida.erros.contains("Valor inválido para " + argumentos[0] + ": \"" +
                                         argumentos[1] + "\""))
            << saida.erros.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    const std::pair<QStringList, const char*> recusas[] = {
        {{"--nao-existe"}, "Opção desconhecida: --nao-existe."},
        {{"--objetos", "1,", "12"}, "Argumento inesperado: \"12\"."},
        {{"--modeless=3"}, "A opção --modeless não aceita valor."},
    };
    for (const auto& [argumentos, mensagem] : recusas) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Saida saida = executa(QStringList{"--pdf", pdf} + argumentos);
        EXPECT_EQ(saida.codigo, 2) << saida.erros.toStdString();
        EXPECT_TRUE(saida.erros.contains(QString::fromUtf8(mensagem))) << saida.erros.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(DemoHostTest, TheHelpSpeaksPortuguese) {
    QProcess host;
    host.start(QStringLiteral(KORVA_DEMO_HOST), {QStringLiteral("--help")});
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(host.readAllStandardOutput());
    for (const char* esperado : {"Uso:", "[opções]", "Opções:", "Mostra esta ajuda.",
                                 "Mostra a versão.", "--abrir-linha <TEXTO>"})
        EXPECT_TRUE(ajuda.contains(QString::fromUtf8(esperado))) << ajuda.toStdString();
    for (const char* ingles : {"Usage", "Options:", "Displays", "help-all"})
        EXPECT_FALSE(ajuda.contains(QString::fromUtf8(ingles))) << ajuda.toStdString();
}

// Every failure before the report window exists ends the run with its message and exit 1,
// without a screen to answer it: a module that cannot bind, a window that cannot open.
TEST_F(DemoHostTest, AFailureBeforeTheWindowEndsTheRunWithItsMessage) {
    struct Caso {
        const char* nome;
        QStringList argumentos;
        const char* driver;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"the binding fails", {}, "bogus", "bogus"},
        {"the window's opening fails",
         {"--falha-contabil", "KORVA.PERMISSAO_EMPRESA"},
         "",
         "Relatório não gerado: "},
    };
    const QString pdf = pasta->filePath(QStringLiteral("falha.pdf"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        qputenv("KORVA_DRIVER", c.driver);
        const std::unique_ptr<QProcess> host = inicia(QStringList{"--pdf", pdf} + c.argumentos);
        qunsetenv("KORVA_DRIVER");
        const bool terminou = host->waitForFinished(60000);
        if (!terminou)
            host->kill();
        ASSERT_TRUE(terminou) << "the host hangs";
        const QString erros = QString::fromUtf8(host->readAllStandardError());
        EXPECT_EQ(host->exitCode(), 1) << erros.toStdString();
        EXPECT_TRUE(erros.contains("Relatório não gerado: ")) << erros.toStdString();
        EXPECT_TRUE(erros.contains(c.mensagem)) << erros.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// The run judges its success by its own commit, not by the file's identity: through a link to
// its own standard error, which is a log file, the report replaces that file (a regular one)
// and the run ends well; when standard error is a pipe, the target is no regular file.
TEST_F(DemoHostTest, SuccessIsTheRunsOwnCommitWhateverTheLinksReach) {
    executa({"--pdf", pasta->filePath(QStringLiteral("preparo.pdf"))}); // the data, once
    const QString link = pasta->filePath(QStringLiteral("saida-de-erros.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/fd/2"), link));
    const QString log = pasta->filePath(QStringLiteral("host.log"));
    const std::unique_ptr<QProcess> host = inicia({"--pdf", link}, false, log);
    ASSERT_TRUE(host->waitForFinished(60000));
    EXPECT_EQ(host->exitCode(), 0);
    QFile escrito(log);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(escrito.read(5) == "%PDF-") << "the log file was not replaced by the report";

    const Saida saida = executa({"--pdf", link});
    EXPECT_EQ(saida.codigo, 1) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("não é um arquivo comum")) << saida.erros.toStdString();
    QFile::remove(link);
}

// A run killed while it writes leaves nothing in the temporary folder nor beside the target,
// whatever the format: killed as soon as anything appears in the temporary folder (nothing
// should ever), and at moments while the pages are generated, on data large enough (some 700
// pages) that the kill finds the run still writing. libxlsxwriter's and SQLite's own temporary
// files (a sort of that much data spills) are named for the instant between their creation and
// their unlink ("tmp.XXXXXXXXXX", "etilqs_" and 16 hex digits), a window of the libraries this
// run cannot close: those are not counted.
TEST_F(DemoHostTest, AKilledRunLeavesNothingBehind) {
    const QString banco = pasta->filePath(QStringLiteral("grande"));
    ASSERT_EQ(executa({"--db", banco, "--scale", "40000", "--pdf",
                       pasta->filePath(QStringLiteral("preparo.pdf"))})
                  .codigo,
              0);
    QTemporaryDir temporaria;
    QTemporaryDir destino;
    const auto conteudo = [](const QString& caminho) {
        static const QRegularExpression instantaneo(
            QStringLiteral("^(tmp\\.[A-Za-z0-9]{10}|etilqs_[0-9a-f]{16})$"));
        QStringList nomes = QDir(caminho).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
        nomes.removeIf([](const QString& nome) { return instantaneo.match(nome).hasMatch(); });
        return nomes;
    };
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    for (const char* opcao : {"--xlsx", "--pdf"}) {
        for (const int atraso : {-1, 0, 100}) {
            SCOPED_TRACE(std::string(opcao) + " " + std::to_string(atraso));
            const QString alvo = destino.filePath(QStringLiteral("relatorio.") + (opcao + 2));
            const std::unique_ptr<QProcess> host =
                inicia({opcao, alvo, "--detalhes", "--db", banco}, false);
            if (atraso < 0) {
                while (conteudo(temporaria.path()).isEmpty() && !host->waitForFinished(1)) {
                }
            } else {
                // The first page is generated while the file is being written. The progress
                // comes on standard error: waiting for standard output would wait for the end.
                host->setReadChannel(QProcess::StandardError);
                QByteArray erros;
                while (!erros.contains("Gerando o relatório: página 1") &&
                       host->waitForReadyRead(30000))
                    erros += host->readAllStandardError();
                QThread::msleep(static_cast<unsigned long>(atraso));
            }
            host->kill(); // SIGKILL, when it still runs
            host->waitForFinished();
            if (atraso >= 0) {
                EXPECT_EQ(host->exitStatus(), QProcess::CrashExit) << "the run ended unkilled";
            }
            const QStringList temporarios = conteudo(temporaria.path());
            EXPECT_TRUE(temporarios.isEmpty()) << temporarios.join(' ').toStdString();
            const QStringList deixados = conteudo(destino.path());
            EXPECT_TRUE(deixados.isEmpty() || deixados == QStringList{QFileInfo(alvo).fileName()})
                << deixados.join(' ').toStdString();
            QDir(temporaria.path()).removeRecursively();
            QDir().mkpath(temporaria.path());
            QFile::remove(alvo);
        }
    }
    qunsetenv("TMPDIR");
}

// A saved set with "mês anterior", run on two days: each run reports the previous month of its
// day, with the same figures as the plain report of that month.
TEST_F(DemoHostTest, ASavedSetRunsOverItsRelativePeriodOnTheGivenDay) {
    const QString config = pasta->filePath(QStringLiteral("config"));
    const QString loja = config + QStringLiteral("/korva-consumo/filtros-salvos");
    ASSERT_TRUE(QDir().mkpath(loja));
    QFile arquivo(loja + QStringLiteral("/usuario-DEMO.json"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(R"({"versao": 1, "filtros": [{"nome": "Mensal", "periodo": "mes-anterior",
        "empresa": 0, "resumo": "objeto", "segundo_nivel": false, "materiais": false,
        "aplicacao_materiais": true, "aplicacao_servicos": true}]})");
    arquivo.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const std::shared_ptr<void> restaura(nullptr, [](void*) { qunsetenv("XDG_CONFIG_HOME"); });
    const QDate hoje = QDate::currentDate();
    for (const QDate& dia : {hoje.addMonths(-1), hoje.addMonths(-4)}) {
        const QDate inicio = QDate(dia.year(), dia.month(), 1).addMonths(-1);
        const QDate fim = QDate(inicio.year(), inicio.month(), inicio.daysInMonth());
        const QString periodo = inicio.toString(QStringLiteral("dd/MM/yyyy")) +
                                QStringLiteral(" a ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
        SCOPED_TRACE(periodo.toStdString());
        const QString salvo = pasta->filePath(QStringLiteral("salvo.pdf"));
        const Saida saida = executa({"--pdf", salvo, "--filtro-salvo", "Mensal", "--hoje",
                                     dia.toString(QStringLiteral("dd/MM/yyyy"))});
        ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
        EXPECT_TRUE(saida.erros.contains(QStringLiteral("inicio=%1 fim=%2")
                                             .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                                  fim.toString(QStringLiteral("dd/MM/yyyy")))))
            << saida.erros.toStdString();
        const QString direto = pasta->filePath(QStringLiteral("direto.pdf"));
        ASSERT_EQ(executa({"--pdf", direto, "--resumo", "objeto", "--inicio",
                           inicio.toString(QStringLiteral("dd/MM/yyyy")), "--fim",
                           fim.toString(QStringLiteral("dd/MM/yyyy"))})
                      .codigo,
                  0);
        const QStringList total = printedFigures(linhaTotal(texto(direto)));
        EXPECT_EQ(total.size(), 2);
        EXPECT_EQ(printedFigures(linhaTotal(texto(salvo))), total);
        EXPECT_TRUE(texto(salvo).contains(QStringLiteral("Período: ") + periodo));
    }
    const Saida desconhecido = executa({"--pdf", pasta->filePath("x.pdf"), "--filtro-salvo", "X"});
    EXPECT_EQ(desconhecido.codigo, 1);
    EXPECT_TRUE(desconhecido.erros.contains("Não há filtro salvo com o nome \"X\"."));
    EXPECT_EQ(
        executa({"--pdf", pasta->filePath("x.pdf"), "--filtro-salvo", "Mensal", "--familia", "1"})
            .codigo,
        2);
    qunsetenv("XDG_CONFIG_HOME");
}

// Without dates, a year against the year before runs over the year ending on the data's last day
// (the data span a year and a day, which would overlap): the Total line's first two figures are
// the plain report's of that year, the next two the plain report's of the year before.
TEST_F(DemoHostTest, AYearAgainstTheYearBeforeNeedsNoDates) {
    const QString pdf = pasta->filePath(QStringLiteral("ano.pdf"));
    const Saida saida = executa({"--pdf", pdf, "--comparar", "ano-anterior"});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    const QRegularExpression periodo(QStringLiteral("inicio=(\\S+) fim=(\\S+)"));
    const QRegularExpressionMatch datas = periodo.match(saida.erros);
    ASSERT_TRUE(datas.hasMatch()) << saida.erros.toStdString();
    const auto dia = [](const QString& texto) {
        return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    };
    const QDate fim = dia(datas.captured(2));
    EXPECT_EQ(dia(datas.captured(1)), fim.addYears(-1).addDays(1));
    const QStringList lado = printedFigures(linhaTotal(texto(pdf)));
    // A period without consumption is refused by the plain report and reads 0,00 beside.
    const auto plano = [this](const QDate& inicio, const QDate& ate) {
        const QString arquivo = pasta->filePath(QStringLiteral("plano.pdf"));
        QFile::remove(arquivo);
        const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        const Saida plana =
            executa({"--pdf", arquivo, "--inicio", data(inicio), "--fim", data(ate)});
        if (plana.codigo == 1 && plana.erros.contains("Nenhum consumo encontrado"))
            return QStringList{"0,00", "0,00"};
        EXPECT_EQ(plana.codigo, 0) << plana.erros.toStdString();
        return printedFigures(linhaTotal(texto(arquivo)));
    };
    ASSERT_GE(lado.size(), 5);
    const QStringList doAno = plano(fim.addYears(-1).addDays(1), fim);
    EXPECT_NE(doAno, (QStringList{"0,00", "0,00"}));
    EXPECT_EQ(lado.mid(0, 2), doAno);
    EXPECT_EQ(lado.mid(2, 2), plano(fim.addYears(-2).addDays(1), fim.addYears(-1)));
}

// A set saved with "Comparar com" runs that comparison; --comparar beside it still overrides.
TEST_F(DemoHostTest, ASavedSetRunsItsComparison) {
    const QDate hoje = QDate::currentDate();
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-2);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const QString config = pasta->filePath(QStringLiteral("config"));
    const QString loja = config + QStringLiteral("/korva-consumo/filtros-salvos");
    ASSERT_TRUE(QDir().mkpath(loja));
    QFile arquivo(loja + QStringLiteral("/usuario-DEMO.json"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QStringLiteral(R"({"versao": 2, "filtros": [{"nome": "Comparado",
        "periodo": "fixo", "inicio": "%1", "fim": "%2", "empresa": 0, "resumo": "objeto",
        "aplicacao_materiais": true, "aplicacao_servicos": true, "comparar": "anterior"}]})")
                      .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate))
                      .toUtf8());
    arquivo.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const std::shared_ptr<void> restaura(nullptr, [](void*) { qunsetenv("XDG_CONFIG_HOME"); });
    const auto total = [this](const QStringList& argumentos) {
        const QString pdf = pasta->filePath(QStringLiteral("salvo.pdf"));
        const Saida saida = executa(QStringList{"--pdf", pdf} + argumentos);
        EXPECT_EQ(saida.codigo, 0) << saida.erros.toStdString();
        return printedFigures(linhaTotal(texto(pdf)));
    };
    const auto data = [](const QDate& dia) { return dia.toString(QStringLiteral("dd/MM/yyyy")); };
    const QStringList direto = total({"--resumo", "objeto", "--inicio", data(inicio), "--fim",
                                      data(fim), "--comparar", "anterior"});
    ASSERT_GE(direto.size(), 5);
    EXPECT_EQ(total({"--filtro-salvo", "Comparado"}), direto);
    EXPECT_EQ(total({"--filtro-salvo", "Comparado", "--comparar", "ano-anterior"}),
              total({"--resumo", "objeto", "--inicio", data(inicio), "--fim", data(fim),
                     "--comparar", "ano-anterior"}));
}

// A summary beside another period: the Total line reads the period's quantity and value, then
// the comparison period's, each equal to the plain report of that period.
TEST_F(DemoHostTest, AComparisonsTotalsAreThePlainReportsOfBothPeriods) {
    const auto data = [](const QDate& dia) { return dia.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate hoje = QDate::currentDate();
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-2);
    const QDate fim = inicio.addMonths(1).addDays(-1);
    const qint64 dias = inicio.daysTo(fim) + 1;
    const struct {
        QString comparar;
        QDate inicio;
        QDate fim;
    } casos[] = {
        {QStringLiteral("anterior"), inicio.addDays(-dias), inicio.addDays(-1)},
        {data(inicio.addMonths(-5)) + ':' + data(inicio.addMonths(-4).addDays(-1)),
         inicio.addMonths(-5), inicio.addMonths(-4).addDays(-1)},
    };
    const auto total = [this](const QStringList& argumentos) {
        const QString pdf = pasta->filePath(QStringLiteral("comparacao.pdf"));
        const Saida saida = executa(QStringList{"--pdf", pdf, "--resumo", "objeto"} + argumentos);
        EXPECT_EQ(saida.codigo, 0) << saida.erros.toStdString();
        return printedFigures(linhaTotal(texto(pdf)));
    };
    const QStringList periodo = total({"--inicio", data(inicio), "--fim", data(fim)});
    ASSERT_EQ(periodo.size(), 2);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.comparar.toStdString());
        const QStringList comparado =
            total({"--inicio", data(caso.inicio), "--fim", data(caso.fim)});
        ASSERT_EQ(comparado.size(), 2);
        const QStringList lado =
            total({"--inicio", data(inicio), "--fim", data(fim), "--comparar", caso.comparar});
        ASSERT_GE(lado.size(), 5);
        EXPECT_EQ(lado.mid(0, 4), periodo + comparado);
    }
    const Saida sobreposto =
        executa({"--pdf", pasta->filePath("x.pdf"), "--inicio", data(inicio), "--fim", data(fim),
                 "--comparar", data(fim) + ':' + data(fim.addDays(10))});
    EXPECT_EQ(sobreposto.codigo, 1);
    EXPECT_TRUE(sobreposto.erros.contains("tem dias em comum")) << sobreposto.erros.toStdString();
    EXPECT_EQ(executa({"--pdf", pasta->filePath("x.pdf"), "--comparar", "mes-passado"}).codigo, 2);
}

// The report keeps its A4 design on any paper: every word of the A4 page is on the page of
// the paper asked for, and inside it.
TEST_F(DemoHostTest, PapelWritesThePaperAskedForWithEveryWordInsideThePage) {
    struct Caso {
        const char* papel;
        double largura; // points
        double altura;
    };
    const auto palavras = [](const QString& pdf, QSizeF* pagina) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
        EXPECT_TRUE(pdftotext.waitForFinished(20000));
        const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
        const QRegularExpression page(R"x(<page width="([\d.]+)" height="([\d.]+)")x");
        const auto medida = page.match(html);
        EXPECT_TRUE(medida.hasMatch());
        *pagina = QSizeF(medida.captured(1).toDouble(), medida.captured(2).toDouble());
        std::vector<QRectF> caixas;
        const QRegularExpression word(
            R"x(<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)")x");
        for (auto it = word.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            caixas.push_back(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
        }
        return caixas;
    };
    const QString a4 = pasta->filePath(QStringLiteral("papel-a4.pdf"));
    ASSERT_EQ(executa({"--pdf", a4, "--papel", "a4"}).codigo, 0);
    QSizeF paginaA4;
    const std::size_t doA4 = palavras(a4, &paginaA4).size();
    ASSERT_GT(doA4, 100u);
    for (const Caso& caso :
         {Caso{"carta", 612, 792}, Caso{"OFICIO", 612.3, 935.4}, Caso{"a5", 419.5, 595.3}}) {
        const QString pdf = pasta->filePath(QStringLiteral("papel-%1.pdf").arg(caso.papel));
        const Saida saida = executa({"--pdf", pdf, "--papel", caso.papel});
        ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
        QSizeF pagina;
        const std::vector<QRectF> caixas = palavras(pdf, &pagina);
        EXPECT_NEAR(pagina.width(), caso.largura, 0.5) << caso.papel;
        EXPECT_NEAR(pagina.height(), caso.altura, 0.5) << caso.papel;
        EXPECT_EQ(caixas.size(), doA4) << caso.papel;
        const QRectF dentro(QPointF(0, 0), pagina);
        for (const QRectF& caixa : caixas)
            EXPECT_TRUE(dentro.contains(caixa))
                << caso.papel << " " << caixa.x() << "," << caixa.y();
    }
    EXPECT_EQ(executa({"--pdf", a4, "--papel", "b4"}).codigo, 2);
}

// Twelve months ending with --fim: a column of its own for each month and the total, typed, and
// the total equal to the plain report's of the same days; the month view's wrong uses refused.
TEST_F(DemoHostTest, TwelveMonthsAreTwelveColumnsAndTheTotalThePlainReports) {
    const auto data = [](const QDate& dia) { return dia.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate fim = QDate::currentDate().addDays(-1);
    const QDate inicio = QDate(fim.year(), fim.month(), 1).addMonths(-11);
    const QString mensal = pasta->filePath(QStringLiteral("mensal.xlsx"));
    const Saida saida = executa({"--xlsx", mensal, "--mensal", "12", "--fim", data(fim)});
    ASSERT_EQ(saida.codigo, 0) << saida.erros.toStdString();
    EXPECT_TRUE(saida.erros.contains("inicio=" + data(inicio))) << saida.erros.toStdString();
    const QStringList celulas = xlsxCells(mensal);
    const char* const nomes[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                 "jul", "ago", "set", "out", "nov", "dez"};
    QStringList esperadas{"A12 | s | Família | b"};
    for (int i = 0; i < 12; ++i) {
        const QDate mes = inicio.addMonths(i);
        const bool cortado = i == 11 && fim.day() != fim.daysInMonth();
        esperadas << QStringLiteral("%1%2 | s | %3/%4%5 | b")
                         .arg(QChar(u'B' + i))
                         .arg(12)
                         .arg(QLatin1String(nomes[mes.month() - 1]))
                         .arg(mes.year())
                         .arg(cortado ? "*" : "");
    }
    esperadas << "N12 | s | Total | b";
    EXPECT_EQ(celulas.filter(QRegularExpression("^[A-Z]12 ")), esperadas);
    const auto totalEm = [](const QStringList& lidas, char coluna) {
        for (const QString& celula : lidas)
            if (celula.startsWith(coluna) && celula.contains(" | n | ") &&
                celula.endsWith(" | b") && celula.section(' ', 0, 0).mid(1).toInt() > 12)
                return celula.section(" | ", 2, 2).toDouble();
        return -1.0;
    };
    const QString plano = pasta->filePath(QStringLiteral("plano.xlsx"));
    ASSERT_EQ(executa({"--xlsx", plano, "--inicio", data(inicio), "--fim", data(fim)}).codigo, 0);
    EXPECT_NEAR(totalEm(celulas, 'N'), totalEm(xlsxCells(plano), 'D'), 0.005);

    // With quantities each month's quantity stands above its value, in one column.
    const QString comQuantidade = pasta->filePath(QStringLiteral("quantidade.xlsx"));
    ASSERT_EQ(executa({"--xlsx", comQuantidade, "--mensal", "1", "--mensal-quantidade", "--fim",
                       data(fim)})
                  .codigo,
              0);
    const QStringList duas = xlsxCells(comQuantidade);
    EXPECT_EQ(duas.filter(QRegularExpression("^[A-Z]12 ")),
              (QStringList{"A12 | s | Família | b",
                           "C12 | s | " + esperadas[12].section(" | ", 2, 2) + " | b",
                           "D12 | s | Total | b"}));
    EXPECT_GT(duas.filter(QRegularExpression("^B\\d+ \\| s \\| Qtd\\.")).size(), 3);
    EXPECT_EQ(duas.filter(QRegularExpression("^B\\d+ \\| s \\| Qtd\\.")).size(),
              duas.filter(QRegularExpression("^B\\d+ \\| s \\| Valor")).size());

    const QStringList recusas[] = {{"--mensal", "13"},
                                   {"--mensal", "x"},
                                   {"--mensal", "3", "--inicio", "01/01/2026"},
                                   {"--mensal", "3", "--comparar", "anterior"},
                                   {"--mensal-quantidade"}};
    for (const QStringList& argumentos : recusas)
        EXPECT_EQ(executa(QStringList{"--pdf", pasta->filePath("x.pdf")} + argumentos).codigo, 2)
            << argumentos.join(' ').toStdString();
}
