#include "TDataModule_Library.h"

#include "ModuleSettings.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

using platform::db::Query;

TDataModule_Library* DataModule_Library = nullptr;

namespace {
const char* const kDriverOptions[] = {
    "NET PROTOCOL=TNS",          "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",       "SQLQRYMODE=SERVER",    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",      "MAX ROWS=-1",          "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",     "LIST SYNONYMS=NONE",   "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",       "BLOB SIZE=8192"};

double defaultCompany(const platform::db::Database& database) {
    const QString text = database.paramValue(QStringLiteral("DEFAULT COMPANY")).trimmed();
    bool ok = false;
    const double company = QLocale().toDouble(text, &ok);
    return ok ? company : 1.0;
}

// The password as a quoted name, so that no character of it reads as SQL or as a parameter.
// Oracle's quoted names cannot hold a '"' (no escape exists), so such a password is refused
// before anything is sent.
QString quotedPassword(const QString& password) {
    if (password.contains(QLatin1Char('"')))
        throw platform::db::DatabaseError(
            QStringLiteral("A senha do papel KORVA_USER tem o caractere \", que o Oracle não "
                           "aceita numa senha; corrija-a na configuração do módulo."));
    return QLatin1Char('"') + password + QLatin1Char('"');
}

void runBlock(Query& query, const QString& statement) {
    query.setSql({statement});
    query.execSQL();
}
} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), Database1(new platform::db::Database(this)),
      siLangDispatcher_Main(new platform::lang::LangDispatcher(this)),
      cxLocalizer(&platform::ui::Localizer::instance()) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->setDriverName(QStringLiteral("ORACLE"));
    Database1->setParams(initialParams());
    Database1->afterConnect = [this](platform::db::Database& sender) {
        Database1AfterConnect(sender);
    };
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    siLangDispatcher_Main->setLangNames(
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")});
    siLangDispatcher_Main->setActiveLanguage(1);
    DataModuleCreate(this);
}

QStringList TDataModule_Library::initialParams() {
    const ModuleSettings settings = ModuleSettings::load();
    QStringList params{QStringLiteral("SERVER NAME=") + settings.serverName,
                       QStringLiteral("USER NAME=") + settings.userName,
                       QStringLiteral("PASSWORD=") + settings.password,
                       QStringLiteral("DEFAULT COMPANY=1")};
    for (const char* option : kDriverOptions)
        params << QString::fromLatin1(option);
    return params;
}

void TDataModule_Library::DataModuleCreate(QObject*) {
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("traducaodevexpress.ini"));
    if (!QFileInfo::exists(path))
        return;
    QString error;
    if (!cxLocalizer->load(path, &error)) {
        qWarning().noquote() << "Arquivo de tradução ignorado:" << error;
        return;
    }
    cxLocalizer->setLanguage(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::Database1AfterConnect(platform::db::Database& sender) {
    const QString rolePassword = ModuleSettings::load().rolePassword;
    if (rolePassword.isEmpty())
        throw platform::db::DatabaseError(
            QStringLiteral("A senha do papel KORVA_USER não está configurada."));
    Query query(nullptr, sender.databaseName());
    runBlock(query,
             QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + quotedPassword(rolePassword));
    runBlock(query, QStringLiteral("BEGIN KORVA.SET_NLS_PARAMETERS; END;"));
    query.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(defaultCompany(sender));
    query.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    Query query;
    query.setSql({QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    query.execSQL();
}
