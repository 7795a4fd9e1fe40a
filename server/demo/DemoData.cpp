#include "DemoData.h"

#include "DemoContext.h"
#include "platform/db/Variant.h"
#include "server/SqlExec.h"

#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace server {

namespace {

const char* const kSchemas[] = {"KORVA",     "KORVA_MAT", "KORVA_VEN",
                                "KORVA_GER", "KORVA_RH",  "KORVA_FIS"};

void clearTables(sqlite3* db) {
    for (const char* schema : kSchemas) {
        QStringList tables;
        Statement list(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'")
                               .arg(QString::fromLatin1(schema))
                               .toUtf8()
                               .constData());
        while (list.step())
            tables << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
        list.reset();
        for (const QString& table : tables)
            exec(db, QStringLiteral("DELETE FROM %1.%2").arg(QString::fromLatin1(schema), table));
    }
}

} // namespace

DemoData::Summary DemoData::generate(sqlite3* db, std::int64_t scale, unsigned seed, double today) {
    DemoContext context(db, seed, today > 0 ? std::floor(today) : platform::db::today());
    const std::int64_t items = std::max<std::int64_t>(1, scale);
    Transaction transaction(db);
    clearTables(db);
    generateCatalogue(context, items);
    generateMovements(context, items);
    transaction.commit();
    return context.summary;
}

bool DemoData::hasData(sqlite3* db) {
    Statement any(db, "SELECT 1 FROM KORVA_FIS.EMPRESA LIMIT 1");
    const bool found = any.step();
    any.reset();
    return found;
}

} // namespace server
