#include "HostOptions.h"

#include "CommandLineTexts.h"
#include "ModuleLibrary.h"
#include "OptionValue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

namespace {
const QString defaultPdfName = QStringLiteral("consumo-por-objeto-de-custo.pdf");

bool offscreen() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}
} // namespace

HostOptions HostOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Host de demonstração do relatório \"Consumo por Objeto de Custo\"."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Mostra a versão."));
    const QCommandLineOption db(
        QStringLiteral("db"), QStringLiteral("Pasta do banco de demonstração."),
        QStringLiteral("DIR"), QDir::home().filePath(QStringLiteral(".korva-demo")));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Usuário do banco."),
                                  QStringLiteral("NOME"), QStringLiteral("DEMO"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Idioma da sessão (1, 2 ou 3)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Empresa padrão da sessão."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Abre a janela sem modo (não modal)."));
    const QCommandLineOption closeAfter(
        QStringLiteral("close-after"),
        QStringLiteral("Fecha as janelas após MS milissegundos; sem tela, abre a janela em vez "
                       "de gravar o PDF padrão."),
        QStringLiteral("MS"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Caminho do módulo."),
                                    QStringLiteral("ARQUIVO"), ModuleLibrary::defaultPath());
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Gera de novo os dados de demonstração com N itens de requisição, "
                       "substituindo os que houver (sem --scale: 2000, só num banco vazio)."),
        QStringLiteral("N"));
    const QCommandLineOption accountingFailure(
        QStringLiteral("falha-contabil"),
        QStringLiteral("Faz a rotina do servidor falhar como a contabilização on-line "
                       "(CTB_ONLINE), com três inconsistências; ex.: KORVA_MAT.CUSTO_MEDIO."),
        QStringLiteral("ROTINA"));
    const QStringList papers{QStringLiteral("a4"), QStringLiteral("carta"),
                             QStringLiteral("oficio"), QStringLiteral("legal"),
                             QStringLiteral("a5")};
    const QCommandLineOption paper(
        QStringLiteral("papel"),
        QStringLiteral("Papel da impressão e do PDF: %1 (o relatório é reduzido para caber).")
            .arg(papers.join(QLatin1Char('|'))),
        QStringLiteral("PAPEL"));

    const QCommandLineOption odbc(
        QStringLiteral("odbc"),
        QStringLiteral("Trabalha no servidor desta conexão ODBC (ex.: o PostgreSQL de "
                       "scripts/demo --postgres) em vez do servidor de teste; o usuário da "
                       "conexão assume o papel KORVA_USER com a senha de KORVA_ROLE_PASSWORD."),
        QStringLiteral("CONEXAO"));
    parser.addOptions({help, version, db, user, language, company, modeless, closeAfter, module,
                       scale, accountingFailure, paper, odbc});
    HeadlessRun::addOptions(parser);
    if (!parser.parse(arguments))
        throw UsageError(CommandLineTexts::error(parser));
    HostOptions options;
    if (parser.isSet(help)) {
        options.helpText = CommandLineTexts::help(parser);
        return options;
    }
    if (parser.isSet(version)) {
        options.helpText = QCoreApplication::applicationName() + QLatin1Char(' ') +
                           QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return options;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("Argumento inesperado: \"%1\".")
                             .arg(parser.positionalArguments().constFirst()));
    options.databaseFolder = parser.value(db);
    options.user = parser.value(user);
    options.language = QString::number(
        OptionValue::choice(parser, language.names().constFirst(),
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0) +
        1);
    options.company = QString::number(OptionValue::code(parser, company.names().constFirst(), 1));
    options.modulePath = parser.value(module);
    options.odbc = parser.value(odbc);
    options.modeless = parser.isSet(modeless);
    options.scale = OptionValue::code(parser, scale.names().constFirst());
    options.accountingFailure = parser.value(accountingFailure).trimmed();
    if (parser.isSet(paper))
        options.paper = papers[OptionValue::choice(parser, paper.names().constFirst(), papers, 0)];
    options.filters = HeadlessRun::fromOptions(parser);
    // Without a display nobody could use the window: the default report goes to a PDF file.
    if (options.filters.outputFile.isEmpty() && offscreen() && !options.modeless &&
        !parser.isSet(closeAfter))
        options.filters.outputFile = QDir(options.databaseFolder).filePath(defaultPdfName);
    if (!options.filters.linha.isEmpty() && options.filters.detalhes)
        throw UsageError(QStringLiteral("--abrir-linha abre uma linha de um resumo: não cabe com "
                                        "--detalhes."));
    if (!options.filters.linha.isEmpty() &&
        (options.filters.outputFile.isEmpty() || options.modeless))
        throw UsageError(QStringLiteral("--abrir-linha grava a listagem da linha num arquivo: "
                                        "informe --pdf, --xlsx ou --csv (sem --modeless)."));
    options.headless = !options.filters.outputFile.isEmpty();
    options.closeAfterMs =
        OptionValue::code(parser, closeAfter.names().constFirst(), offscreen() ? 3000 : 0);
    return options;
}
