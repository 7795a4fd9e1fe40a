// Demo host: opens the demo database, leaves the session parameters, loads the report module,
// drives its three entry points in the host's order and unloads it.

#include "HostOptions.h"
#include "MessageCatcher.h"
#include "ModuleLibrary.h"
#include "OdbcHostSession.h"
#include "OptionValue.h"
#include "WindowCloser.h"
#include "korva/Version.h"
#include "platform/db/Database.h"
#include "platform/db/OdbcDriver.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "server/TestServer.h"
#include "server/demo/DemoData.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
void writeSessionRows(void* handle, const HostOptions& options) {
    platform::db::Database host;
    host.setDatabaseName(QStringLiteral("Host"));
    host.attach(handle);
    platform::db::Query insert(nullptr, QStringLiteral("Host"));
    insert.setSql({QStringLiteral("INSERT INTO korva.korva_session (name, c_value, n_value) "
                                  "VALUES (:name, :valor, :ordem)")});
    const QStringList rows{QStringLiteral("*BDE*LANGUAGE=") + options.language,
                           QStringLiteral("*BDE*DEFAULT COMPANY=") + options.company};
    for (int i = 0; i < rows.size(); ++i) {
        const qsizetype eq = rows[i].indexOf(QLatin1Char('='));
        insert.paramByName(QStringLiteral("name")).setAsString(rows[i].left(eq));
        insert.paramByName(QStringLiteral("valor")).setAsString(rows[i].mid(eq + 1));
        insert.paramByName(QStringLiteral("ordem")).setAsInteger(i + 1);
        insert.execSQL();
    }
}

// As the ERP does at login: the session works for the default company, whose logo the report
// prints.
void setSessionCompany(void* handle, const HostOptions& options) {
    platform::db::Database host;
    host.setDatabaseName(QStringLiteral("Host"));
    host.attach(handle);
    platform::db::Query call(nullptr, QStringLiteral("Host"));
    call.setSql({QStringLiteral("BEGIN"),
                 QStringLiteral("  KORVA.PKG_KORVA.SET_EMPRESA(:empresa);"),
                 QStringLiteral("END;")});
    call.paramByName(QStringLiteral("empresa")).setAsFloat(options.company.toDouble());
    call.execSQL();
}

bool anyWindowVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            return true;
    return false;
}

void prepareDemoData(sqlite3* handle, const HostOptions& options) {
    if (options.scale <= 0 && server::DemoData::hasData(handle))
        return;
    const qint64 scale = options.scale > 0 ? options.scale : 2000;
    std::fprintf(stderr, "Gerando dados de demonstração (%lld itens)...\n",
                 static_cast<long long>(scale));
    server::DemoData::generate(handle, scale, 1);
}

// The first and last day of the movements on the server; today when there are none.
std::pair<QDate, QDate> dataPeriod(void* handle) {
    platform::db::Database host;
    host.setDatabaseName(QStringLiteral("Host"));
    host.attach(handle);
    platform::db::Query query(nullptr, QStringLiteral("Host"));
    query.setSql(
        {QStringLiteral("SELECT MIN(DIA) PRIMEIRO, MAX(DIA) ULTIMO FROM ("),
         QStringLiteral("  SELECT DATA_ATENDIMENTO DIA FROM KORVA_MAT.ITEM_REQUISICAO"),
         QStringLiteral("  UNION ALL SELECT DATA_MOVIMENTO FROM KORVA_VEN.REQUISICAO_PRODUTO"),
         QStringLiteral("  UNION ALL SELECT DATA FROM KORVA_MAT.DEVOLUCAO"),
         QStringLiteral("  UNION ALL SELECT DATA_ENTRADA FROM KORVA_MAT.NOTA_ENTRADA)")});
    query.open();
    const auto day = [&query](int column) {
        const platform::db::Variant value = query.value(0, column);
        return value.isNullOrEmpty()
                   ? QDate::currentDate()
                   : QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value.toDouble())));
    };
    return {day(0), day(1)};
}

int refused(const QString& reason) {
    std::fprintf(stderr, "Relatório não gerado: %s\n", reason.toLocal8Bit().constData());
    return 1;
}

// The report printed to a file by the real window, without a screen. The messages are caught
// from the binding on: a failure there ends the run before the report window would open.
int runHeadless(const ModuleLibrary& module, const HostOptions& options, void* handle,
                const std::function<void()>& simulateFailure) {
    const MessageCatcher messages;
    module.dbSync(handle);
    if (!messages.first().isEmpty())
        return refused(messages.first());
    // The inconsistencies are left for the session's company, as the accounting would.
    if (!options.accountingFailure.isEmpty())
        simulateFailure();
    HeadlessRun run(options.filters, messages);
    const auto [first, last] = dataPeriod(handle);
    run.setPeriod(first, last);
    run.arm();
    module.showReport(true);
    if (!run.refusal().isEmpty())
        return refused(run.refusal());
    if (!run.ran())
        return refused(QStringLiteral("A janela do relatório não foi aberta."));
    std::fprintf(stderr, "Relatório gravado em %s\n",
                 QFile::encodeName(options.filters.outputFile).constData());
    return 0;
}

void runModeless(const ModuleLibrary& module);

// Runs the module on a handle the session rows and company are already left on.
int runModule(const HostOptions& options, void* handle,
              const std::function<void()>& simulateFailure) {
    ModuleLibrary module(options.modulePath);
    int status = 0;
    if (options.headless && !options.modeless) {
        status = runHeadless(module, options, handle, simulateFailure);
    } else {
        const WindowCloser closer(options.closeAfterMs);
        module.dbSync(handle);
        // The inconsistencies are left for the session's company, as the accounting would.
        if (!options.accountingFailure.isEmpty())
            simulateFailure();
        if (options.modeless)
            runModeless(module);
        else
            module.showReport(true);
    }
    module.libExit();
    return status;
}

void runSql(void* handle, const QString& sql, const QString& name, const QString& value) {
    platform::db::Database host;
    host.setDatabaseName(QStringLiteral("Host"));
    host.attach(handle);
    platform::db::Query query(nullptr, QStringLiteral("Host"));
    query.setSql({sql});
    if (!name.isEmpty())
        query.paramByName(name).setAsString(value);
    query.execSQL();
}

// On an ODBC server, as the ERP does at login: the session takes the module's role (the
// server checks its password), leaves its parameters and sets its company.
int runOnOdbc(const HostOptions& options) {
    platform::db::Database::registerDriver(QStringLiteral("ORACLE"),
                                           std::make_shared<platform::db::OdbcDriver>(QString()));
    const OdbcHostSession session(options.odbc);
    void* handle = session.handle();
    runSql(handle,
           QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY %1")
               .arg(platform::db::quotedName(qEnvironmentVariable("KORVA_ROLE_PASSWORD"))),
           {}, {});
    writeSessionRows(handle, options);
    setSessionCompany(handle, options);
    return runModule(options, handle, [&] {
        runSql(handle, QStringLiteral("BEGIN KORVA.SIMULA_FALHA_CONTABIL(:rotina); END;"),
               QStringLiteral("rotina"), options.accountingFailure);
    });
}

void runModeless(const ModuleLibrary& module) {
    module.showReport(false);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        if (!anyWindowVisible())
            QApplication::quit();
    });
    poll.start(100);
    QApplication::exec();
}

// Without a display the host runs offscreen by itself, as scripts/demo has it do.
void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
} // namespace

int main(int argc, char** argv) {
    chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(KORVA_VERSION));
    // A machine without regional settings shows the ERP's numbers and dates as in Brazil.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setQuitOnLastWindowClosed(false);
    HostOptions options;
    try {
        options = HostOptions::parse(QApplication::arguments());
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s\nUse --help para ver as opções.\n",
                     e.message().toLocal8Bit().constData());
        return UsageError::kExitCode;
    }
    if (!options.helpText.isEmpty()) {
        std::fputs(options.helpText.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!options.paper.isEmpty())
        qputenv("KORVA_PRINT_PAPER", options.paper.toLatin1());
    try {
        if (!options.odbc.isEmpty()) {
            // The module binds to the host's ODBC handle and learns the server from it.
            qputenv("KORVA_DRIVER", "odbc");
            return runOnOdbc(options);
        }
        // This host hands the module a test-server handle: the module must expect one.
        if (qEnvironmentVariableIsEmpty("KORVA_DRIVER"))
            qputenv("KORVA_DRIVER", "servidor-teste");
        server::TestServer::registerDriver();
        sqlite3* handle = server::TestServer::open(options.databaseFolder, options.user);
        prepareDemoData(handle, options);
        writeSessionRows(handle, options);
        setSessionCompany(handle, options);
        const int status = runModule(options, handle, [&] {
            server::TestServer::simulateAccountingFailure(handle, options.accountingFailure);
        });
        server::TestServer::close(handle);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
