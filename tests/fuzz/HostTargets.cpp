// The demo host's command line and the connection string of the module's own connection.

#include "FuzzTarget.h"
#include "HostOptions.h"
#include "OptionValue.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QDate>
#include <QStringList>

namespace {

QString text(const std::string& input) {
    return QString::fromUtf8(input.data(), qsizetype(input.size()));
}

void require(bool holds, const char* promise) {
    if (!holds)
        throw FuzzFailure(promise);
}

bool validDate(const QString& date) {
    return date.isEmpty() || QDate::fromString(date, QStringLiteral("dd/MM/yyyy")).isValid();
}

// Attributes of a connection string, braces respected: "A=1;B={x;y}" holds two.
int attributeCount(const QString& connection) {
    int count = connection.isEmpty() ? 0 : 1;
    bool braced = false;
    for (qsizetype i = 0; i < connection.size(); ++i) {
        const QChar c = connection[i];
        if (braced && c == QLatin1Char('}') && connection.mid(i + 1, 1) == QLatin1String("}"))
            ++i;
        else if (c == QLatin1Char('{') && !braced && i > 0 && connection[i - 1] == QLatin1Char('='))
            braced = true;
        else if (c == QLatin1Char('}'))
            braced = false;
        else if (c == QLatin1Char(';') && !braced)
            ++count;
    }
    return count;
}

} // namespace

// One argument a line. A command line is either refused with UsageError or gives options the
// host can run as they are: codes that are whole and not negative, dates that exist.
FuzzTarget hostOptionsTarget() {
    return {
        "opcoes-host",
        {"--empresa\n1\n--resumo\nobjeto", "--familia\n1e308\n--grupo\nNaN",
         "--inicio\n31/02/2024\n--fim\n01/01/2024", "--help", "--pdf\n\n--xlsx\nx",
         "--empresa=0012\n--almoxarifado\n 7 "},
        {"--empresa",
         "--familia",
         "--grupo",
         "--material",
         "--almoxarifado",
         "--inicio",
         "--fim",
         "--resumo",
         "--objetos",
         "--itens",
         "--pdf",
         "--xlsx",
         "--csv",
         "--abrir-linha",
         "--language",
         "--company",
         "--scale",
         "--close-after",
         "--help",
         "=",
         "-",
         "0",
         "9",
         "1e3",
         "99999999999999999999999",
         "31/12/2024",
         "objeto",
         "familia",
         "\n",
         " "},
        [](const std::string& input) {
            QStringList arguments{QStringLiteral("korva-demo-host")};
            arguments += text(input).split(QLatin1Char('\n'));
            try {
                const HostOptions options = HostOptions::parse(arguments);
                if (!options.helpText.isEmpty())
                    return;
                const HeadlessRun::Filters& f = options.filters;
                for (const int code : {f.empresa, f.familia, f.grupo, f.material, f.almoxarifado})
                    require(code >= 0, "a code accepted below zero");
                require(f.resumo == 0 || f.resumo == 1, "a summary beyond its two kinds");
                require(validDate(f.inicio) && validDate(f.fim), "a date that does not exist");
                require(QStringList({"1", "2", "3"}).contains(options.language),
                        "a language beyond the three");
                require(options.scale >= 0 && options.closeAfterMs >= 0,
                        "a negative scale or delay");
            } catch (const UsageError& e) {
                require(!e.message().isEmpty(), "a refusal without a message");
            }
        }};
}

// Data source, user and password a line. The connection string gains exactly UID and PWD, no
// value adds an attribute, and what is shown of it never holds the password.
FuzzTarget connectionStringTarget() {
    return {"conexao",
            {"fonte\nusuario\nsenha", "DRIVER={x};Database=d;PWD=a\nu\nb;c=d", "DSN=a\nu}}\n{pw};x",
             "\n\n", "fonte\n\nSenha Com Espaço "},
            {";", "{", "}", "}}", "=", "PWD", "pwd=", "PASSWORD", "UID=", "DRIVER=", " ", "\n"},
            [](const std::string& input) {
                const QStringList parts = text(input).split(QLatin1Char('\n'));
                const QString server = parts.value(0);
                const QString user = parts.value(1);
                const QString password = parts.value(2);
                const auto build = [&server](const QString& u, const QString& p) {
                    return platform::db::odbcConnectionString(
                        {QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=") + u,
                         QStringLiteral("PASSWORD=") + p});
                };
                QString own;
                try {
                    own = build({}, {});
                } catch (const platform::db::DatabaseError&) {
                    require(server.trimmed().isEmpty(), "a data source refused");
                    return;
                }
                const QString connection = build(user, password);
                require(connection.startsWith(own), "the data source changed");
                // Only after a data source whose own braces are closed can attributes be told.
                if (attributeCount(own + QStringLiteral(";X=1")) == attributeCount(own) + 1)
                    require(attributeCount(connection) ==
                                attributeCount(own) + !user.isEmpty() + !password.isEmpty(),
                            "a value added attributes");
                // A password that is also part of the rest cannot be told apart from it.
                const bool distinct =
                    password.size() >= 3 &&
                    !(build(user, {}) + QStringLiteral(";PWD=***")).contains(password);
                if (distinct)
                    require(!platform::db::withoutSecrets(connection).contains(password),
                            "the password shown");
            }};
}
