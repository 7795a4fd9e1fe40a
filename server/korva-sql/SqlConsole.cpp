#include "SqlConsole.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "server/NlsFormat.h"
#include "server/TestServer.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>
#include <atomic>
#include <cmath>
#include <csignal>
#include <sqlite3.h>

namespace server {

namespace {

using platform::db::Variant;
using platform::db::VarType;

const char* const kUsage =
    "Uso: korva-sql --db PASTA [--user NOME] [--param NOME=VALOR ...] [COMANDO]\n"
    "Executa um comando SQL Oracle no servidor de teste da PASTA e imprime as linhas\n"
    "separadas por tabulação, com uma linha de cabeçalho. Sem COMANDO, lê os comandos da\n"
    "entrada padrão, separados por linhas que contêm apenas \"/\".\n";

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A number for a parameter: whole numbers as integers, others as NUMBER holds them. NUMBER
// holds magnitudes below 1E126; a larger one is refused as Oracle refuses it, never rounded.
Variant numberValue(const QString& name, const QString& text) {
    bool whole = false;
    const qlonglong integer = text.toLongLong(&whole);
    if (whole)
        return Variant(static_cast<std::int64_t>(integer));
    const std::optional<double> number = parseNumber(text);
    if (!number || !std::isfinite(*number) || std::abs(*number) >= 1e126)
        throw std::runtime_error(
            QStringLiteral("ORA-01426: estouro numérico no parâmetro %1").arg(name).toStdString());
    return Variant(*number);
}

// A parameter value typed on the command line: whole or dotted numbers bind as numbers,
// dd/mm/yyyy [hh:mm[:ss]] as dates, anything else as text.
Variant parameterValue(const QString& name, const QString& text) {
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (number.match(text).hasMatch())
        return numberValue(name, text);
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}( |$)"));
    if (date.match(text).hasMatch())
        if (const auto days = parseDate(text))
            return Variant::dateTime(*days);
    return Variant(text);
}

QString printable(const Variant& value) {
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::DateTime:
        return platform::db::dateTimeFromDays(value.toDouble())
            .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case VarType::Blob:
        return QStringLiteral("<BLOB %1 bytes>").arg(value.toBlob().size());
    default: {
        QString text = value.toString();
        return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\t'), QLatin1String("\\t"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"))
            .remove(QLatin1Char('\r'));
    }
    }
}

// A statement yields rows when its first word, after comments, is SELECT or WITH.
bool yieldsRows(const QString& statement) {
    static const QRegularExpression lead(
        QStringLiteral("^(?:\\s|\\(|--[^\\n]*\\n|/\\*.*?\\*/)*(\\w+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString word = lead.match(statement).captured(1).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
}

struct Options {
    QString folder;
    QString user;
    QList<QPair<QString, Variant>> params;
    QString statement;
};

Options parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption({QStringLiteral("db"), QString(), QStringLiteral("PASTA")});
    parser.addOption({QStringLiteral("user"), QString(), QStringLiteral("NOME")});
    parser.addOption({QStringLiteral("param"), QString(), QStringLiteral("NOME=VALOR")});
    parser.addOption(QCommandLineOption(QStringLiteral("help")));
    parser.addPositionalArgument(QStringLiteral("comando"), QString());
    if (!parser.parse(QStringList{QStringLiteral("korva-sql")} + arguments))
        throw UsageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        throw UsageError(QString());
    Options options;
    options.folder = parser.value(QStringLiteral("db"));
    if (options.folder.isEmpty())
        throw UsageError(QStringLiteral("Informe a pasta do servidor com --db."));
    options.user = parser.value(QStringLiteral("user"));
    for (const QString& param : parser.values(QStringLiteral("param"))) {
        const qsizetype equals = param.indexOf(QLatin1Char('='));
        if (equals <= 0)
            throw UsageError(QStringLiteral("Parâmetro sem a forma NOME=VALOR: %1").arg(param));
        options.params.append(
            {param.left(equals), parameterValue(param.left(equals), param.mid(equals + 1))});
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError(QStringLiteral("Informe um único comando (entre aspas)."));
    options.statement = positional.value(0);
    return options;
}

// Runs one statement; the rows of a query follow an empty line when rows were printed before.
void runStatement(const QString& statement, const Options& options, QTextStream& out,
                  bool& printedRows) {
    platform::db::Query query;
    query.setSql(statement.split(QLatin1Char('\n')));
    for (platform::db::Param& param : query.params())
        for (const auto& [name, value] : options.params)
            if (name.compare(param.name(), Qt::CaseInsensitive) == 0)
                param.setValue(value);
    if (!yieldsRows(statement)) {
        query.execSQL();
        return;
    }
    query.open();
    if (printedRows)
        out << '\n';
    printedRows = true;
    out << query.fieldNames().join(QLatin1Char('\t')) << '\n';
    for (; !query.eof(); query.next()) {
        QStringList cells;
        for (int column = 0; column < query.fieldCount(); ++column)
            cells << printable(query.field(column).value());
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    query.close();
}

// Ctrl+C while a statement runs cancels that statement, as cancelling a call does in Oracle's
// tools (ORA-01013), and the program ends as after any failed statement, its server closed;
// at any other moment Ctrl+C ends the program as usual.
class CancelOnInterrupt {
public:
    explicit CancelOnInterrupt(sqlite3* handle) {
        s_running.store(handle);
        struct sigaction action {};
        action.sa_handler = [](int) {
            if (sqlite3* running = s_running.load())
                sqlite3_interrupt(running);
        };
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~CancelOnInterrupt() {
        sigaction(SIGINT, &m_previous, nullptr);
        s_running.store(nullptr);
    }
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    static inline std::atomic<sqlite3*> s_running{nullptr};
    struct sigaction m_previous {};
};

// Owns the server handle and the named database the statements run on.
class Connection {
public:
    explicit Connection(const Options& options)
        : m_handle(TestServer::open(options.folder, options.user)) {
        TestServer::registerDriver();
        m_database.setDatabaseName(QStringLiteral("Data_Base"));
        m_database.attach(m_handle);
    }
    ~Connection() {
        m_database.close();
        TestServer::close(m_handle);
    }
    sqlite3* handle() const { return m_handle; }

private:
    sqlite3* m_handle;
    platform::db::Database m_database;
};

} // namespace

QStringList SqlConsole::splitScript(const QString& script) {
    QStringList statements;
    QStringList current;
    auto flush = [&] {
        const QString statement = current.join(QLatin1Char('\n')).trimmed();
        if (!statement.isEmpty())
            statements << statement;
        current.clear();
    };
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("/"))
            flush();
        else
            current << (line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
    }
    flush();
    return statements;
}

int SqlConsole::run(const QStringList& arguments, QTextStream& in, QTextStream& out,
                    QTextStream& err) {
    try {
        const Options options = parse(arguments);
        const QStringList statements = options.statement.isEmpty() ? splitScript(in.readAll())
                                                                   : QStringList{options.statement};
        Connection connection(options);
        bool printedRows = false;
        for (const QString& statement : statements) {
            const CancelOnInterrupt cancel(connection.handle());
            runStatement(statement, options, out, printedRows);
            out.flush();
        }
        return 0;
    } catch (const UsageError& e) {
        if (qstrlen(e.what()) > 0)
            err << QString::fromUtf8(e.what()) << '\n';
        err << kUsage;
        return e.what()[0] ? 1 : 0;
    } catch (const std::exception& e) {
        out.flush();
        err << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
}

} // namespace server
