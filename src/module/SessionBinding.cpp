#include "SessionBinding.h"

#include "ModuleApplication.h"
#include "TDataModule_Library.h"
#include "platform/db/Query.h"

using platform::db::Query;

QString LeParametrosSessao() {
    Query query;
    query.addSql(QStringLiteral(
        "select * from korva.korva_session where name like '*BDE*%' order by n_value"));
    query.open();
    QString text;
    for (; !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        const QString value = query.fieldByName(QStringLiteral("c_value")).asString();
        text += name + QLatin1Char('=') + value + QStringLiteral("\r\n");
    }
    query.setSql({QStringLiteral("delete from korva.korva_session where name like '*BDE*%'")});
    query.execSQL();
    return text;
}

namespace {
int wholeNumberOr1(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 1;
}
} // namespace

void BindToHostSession(void* handle) {
    ModuleApplication::checkNotReleased();
    ModuleApplication::instance()->ensureApplicationWindow();
    ModuleApplication::installErrorHandler();
    platform::db::Database& database = *DataModule_Library->Database1;
    database.closeDataSets();
    database.close();
    database.attach(handle);
    const QString params = LeParametrosSessao();
    database.close();
    database.setParams(params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    database.attach(handle);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(
        wholeNumberOr1(database.paramValue(QStringLiteral("LANGUAGE"))));
}
