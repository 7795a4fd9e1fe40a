/*
 * Replaces the contents of the demo tables inside one transaction and tells whether a server
 * already holds companies. Generation empties the schemas, fills the master data and then the
 * movements, which draw from the lists the catalogue leaves in the shared context, and runs the
 * schema creation over the filled tables. The counts gathered on the way come back as the summary.
 */
#include "DemoData.h"

#include "DemoContext.h"
#include "platform/db/Variant.h"
#include "server/Schema.h"
#include "server/SqlExec.h"

#include <QStringList>
#include <cmath>
#include <sqlite3.h>

namespace server {

namespace {

const char* const kSchemas[] = {"KORVA",     "KORVA_MAT", "KORVA_VEN",
                                "KORVA_GER", "KORVA_RH",  "KORVA_FIS"};

// Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY have a null sql and cannot be
// dropped, so the query leaves them out.
QStringList objects(sqlite3* db, const char* schema, const char* type) {
    QStringList names;
    Statement list(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = '%2' "
                                      "AND sql IS NOT NULL")
                           .arg(QString::fromLatin1(schema), QString::fromLatin1(type))
                           .toUtf8()
                           .constData());
    while (list.step())
        names << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
    // The names are read to the end and the statement is reset before the caller drops anything:
    // SQLite refuses a DROP while a statement is still reading.
    list.reset();
    return names;
}

// Empties every table and drops the secondary indexes: building them once at the end is far
// faster than keeping them up to date row by row.
void clearTables(sqlite3* db) {
    for (const char* schema : kSchemas) {
        const QString name = QString::fromLatin1(schema);
        for (const QString& index : objects(db, schema, "index"))
            exec(db, QStringLiteral("DROP INDEX %1.%2").arg(name, index));
        for (const QString& table : objects(db, schema, "table"))
            exec(db, QStringLiteral("DELETE FROM %1.%2").arg(name, table));
    }
}

// A larger page cache while generating; the default again afterwards.
void setCache(sqlite3* db, int kibibytes) {
    // A negative cache_size counts in KiB, so 65536 asks for 64 MiB per schema.
    for (const char* schema : kSchemas)
        exec(db, QStringLiteral("PRAGMA %1.cache_size = -%2")
                     .arg(QString::fromLatin1(schema))
                     .arg(kibibytes));
}

} // namespace

DemoData::Summary DemoData::generate(sqlite3* db, std::int64_t scale, unsigned seed, double today) {
    // A given day loses its time of day (45000.7 becomes 45000); zero or less takes the machine's
    // day.
    DemoContext context(db, seed, today > 0 ? std::floor(today) : platform::db::today());
    const std::int64_t items = std::max<std::int64_t>(1, scale);
    setCache(db, 65536);
    Transaction transaction(db);
    clearTables(db);
    generateCatalogue(context, items);
    generateMovements(context, items);
    Schema::create(db);
    transaction.commit();
    setCache(db, 2000);
    return context.summary;
}

bool DemoData::hasData(sqlite3* db) {
    Statement any(db, "SELECT 1 FROM KORVA_FIS.EMPRESA LIMIT 1");
    const bool found = any.step();
    any.reset();
    return found;
}

} // namespace server
