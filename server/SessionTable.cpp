#include "SessionTable.h"

#include "NlsFormat.h"
#include "Routine.h"

#include <QString>
#include <cmath>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace server {

namespace {

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct Row {
    sqlite3_int64 id = 0;
    std::vector<Value> values;
};
using Rows = std::vector<Row>;

// The rows of one table on one connection, with what its transaction and savepoints may
// return to.
struct TableRows {
    Rows rows;
    sqlite3_int64 lastId = 0;
    std::optional<Rows> begun;
    std::map<int, Rows> savepoints;
};

// Everything the connection staged, by "SCHEMA.TABLE"; it outlives reconnections of the
// virtual tables after a schema change.
using ConnectionRows = std::unordered_map<std::string, TableRows>;

enum class Kind { Integer, Number, Date, Text };

struct Column {
    std::string name;
    Kind kind = Kind::Text;
    bool notNull = false;
};

struct Table : sqlite3_vtab {
    std::string name;
    std::vector<Column> columns;
    TableRows* data = nullptr;
};

struct Cursor : sqlite3_vtab_cursor {
    Rows rows;
    size_t at = 0;
};

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

Column columnOf(const std::string& definition) {
    const size_t start = definition.find_first_not_of(" \t\r\n");
    const std::string text = upper(start == std::string::npos ? "" : definition.substr(start));
    Column column;
    const size_t nameEnd = text.find_first_of(" \t\r\n");
    column.name = text.substr(0, nameEnd);
    const std::string rest = nameEnd == std::string::npos ? std::string() : text.substr(nameEnd);
    if (rest.find("INT") != std::string::npos)
        column.kind = Kind::Integer;
    else if (rest.find("NUMBER") != std::string::npos)
        column.kind = Kind::Number;
    else if (rest.find("DATE") != std::string::npos)
        column.kind = Kind::Date;
    column.notNull = rest.find("NOT NULL") != std::string::npos;
    return column;
}

Value numberValue(double number) {
    if (std::nearbyint(number) == number && std::fabs(number) < 9.2e18)
        return static_cast<sqlite3_int64>(number);
    return number;
}

// The value as the column keeps it; throws ServerError when it does not fit the column.
Value converted(const Column& column, sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    if (column.kind == Kind::Text)
        return std::string(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                           sqlite3_value_bytes(value));
    if (type == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    if (type == SQLITE_FLOAT)
        return column.kind == Kind::Integer ? numberValue(sqlite3_value_double(value))
                                            : Value(sqlite3_value_double(value));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                           sqlite3_value_bytes(value));
    if (const auto number = parseNumber(text))
        return column.kind == Kind::Date ? Value(*number) : numberValue(*number);
    if (column.kind != Kind::Date)
        throw ServerError(1722, QStringLiteral("número inválido"));
    if (const auto day = parseDate(text))
        return *day;
    throw ServerError(1861, QStringLiteral("o literal não corresponde à string de formato"));
}

void setError(sqlite3_vtab* table, const char* message) {
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", message);
}

int connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** result,
            char** error) {
    auto table = std::make_unique<Table>();
    std::string declaration = "CREATE TABLE x(";
    for (int i = 3; i < argc; ++i) {
        declaration += (i > 3 ? ", " : "") + std::string(argv[i]);
        table->columns.push_back(columnOf(argv[i]));
    }
    declaration += ")";
    if (const int status = sqlite3_declare_vtab(db, declaration.c_str()); status != SQLITE_OK) {
        *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
        return status;
    }
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    table->name = upper(std::string(argv[1]) + "." + argv[2]);
    table->data = &(*static_cast<ConnectionRows*>(aux))[table->name];
    *result = table.release();
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table) {
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

// A key of the first column (CHAVE = ?) narrows the scan; SQLite checks every constraint again.
int bestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
    info->idxNum = 0;
    info->estimatedCost = 1000;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (constraint.usable && constraint.iColumn == 0 &&
            constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            info->aConstraintUsage[i].argvIndex = 1;
            info->idxNum = 1;
            info->estimatedCost = 10;
            info->estimatedRows = 10;
            break;
        }
    }
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** result) {
    *result = new Cursor();
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor) {
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

bool sameKey(const Value& stored, sqlite3_value* key) {
    const int type = sqlite3_value_type(key);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return true; // left to SQLite's own comparison
    const double wanted = sqlite3_value_double(key);
    if (const auto* integer = std::get_if<sqlite3_int64>(&stored))
        return static_cast<double>(*integer) == wanted;
    if (const auto* number = std::get_if<double>(&stored))
        return *number == wanted;
    return false;
}

// The cursor reads a copy, so that a statement may change the rows while it scans them.
int filter(sqlite3_vtab_cursor* base, int indexNumber, const char*, int, sqlite3_value** argv) {
    auto* cursor = static_cast<Cursor*>(base);
    const Table& table = *static_cast<Table*>(base->pVtab);
    cursor->rows.clear();
    cursor->at = 0;
    for (const Row& row : table.data->rows)
        if (indexNumber == 0 || sameKey(row.values[0], argv[0]))
            cursor->rows.push_back(row);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* cursor) {
    ++static_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<Cursor*>(base);
    return cursor->at >= cursor->rows.size();
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto* cursor = static_cast<Cursor*>(base);
    const Value& value = cursor->rows[cursor->at].values[static_cast<size_t>(index)];
    if (const auto* integer = std::get_if<sqlite3_int64>(&value))
        sqlite3_result_int64(context, *integer);
    else if (const auto* number = std::get_if<double>(&value))
        sqlite3_result_double(context, *number);
    else if (const auto* text = std::get_if<std::string>(&value))
        sqlite3_result_text(context, text->data(), static_cast<int>(text->size()),
                            SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* result) {
    const auto* cursor = static_cast<Cursor*>(base);
    *result = cursor->rows[cursor->at].id;
    return SQLITE_OK;
}

Row rowOf(const Table& table, sqlite3_int64 id, sqlite3_value** values) {
    Row row{id, {}};
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column& column = table.columns[i];
        row.values.push_back(converted(column, values[i]));
        if (column.notNull && std::holds_alternative<std::monostate>(row.values.back()))
            throw ServerError(1400, QStringLiteral("não é possível inserir NULL em (%1.\"%2\")")
                                        .arg(QString::fromStdString(table.name),
                                             QString::fromStdString(column.name)));
    }
    return row;
}

void erase(Rows& rows, sqlite3_int64 id) {
    std::erase_if(rows, [id](const Row& row) { return row.id == id; });
}

// argc 1: delete argv[0]; argv[0] NULL: insert; otherwise update the row argv[0].
int update(sqlite3_vtab* base, int argc, sqlite3_value** argv, sqlite3_int64* newId) {
    auto& table = *static_cast<Table*>(base);
    TableRows& data = *table.data;
    try {
        if (argc == 1) {
            erase(data.rows, sqlite3_value_int64(argv[0]));
            return SQLITE_OK;
        }
        const bool inserting = sqlite3_value_type(argv[0]) == SQLITE_NULL;
        const sqlite3_int64 id = sqlite3_value_type(argv[1]) == SQLITE_NULL
                                     ? data.lastId + 1
                                     : sqlite3_value_int64(argv[1]);
        Row row = rowOf(table, id, argv + 2);
        if (!inserting)
            erase(data.rows, sqlite3_value_int64(argv[0]));
        data.lastId = std::max(data.lastId, id);
        data.rows.push_back(std::move(row));
        *newId = id;
        return SQLITE_OK;
    } catch (const std::exception& error) {
        setError(base, error.what());
        return SQLITE_CONSTRAINT;
    }
}

TableRows& dataOf(sqlite3_vtab* table) {
    return *static_cast<Table*>(table)->data;
}

int begin(sqlite3_vtab* table) {
    dataOf(table).begun = dataOf(table).rows;
    return SQLITE_OK;
}

int commit(sqlite3_vtab* table) {
    dataOf(table).begun.reset();
    dataOf(table).savepoints.clear();
    return SQLITE_OK;
}

int rollback(sqlite3_vtab* table) {
    TableRows& data = dataOf(table);
    if (data.begun)
        data.rows = std::move(*data.begun);
    return commit(table);
}

int savepoint(sqlite3_vtab* table, int level) {
    TableRows& data = dataOf(table);
    data.savepoints.erase(data.savepoints.lower_bound(level), data.savepoints.end());
    data.savepoints[level] = data.rows;
    return SQLITE_OK;
}

int release(sqlite3_vtab* table, int level) {
    TableRows& data = dataOf(table);
    data.savepoints.erase(data.savepoints.lower_bound(level), data.savepoints.end());
    return SQLITE_OK;
}

int rollbackTo(sqlite3_vtab* table, int level) {
    TableRows& data = dataOf(table);
    if (const auto saved = data.savepoints.find(level); saved != data.savepoints.end())
        data.rows = saved->second;
    data.savepoints.erase(data.savepoints.upper_bound(level), data.savepoints.end());
    return SQLITE_OK;
}

sqlite3_module makeModule() {
    sqlite3_module module{};
    module.iVersion = 2;
    module.xCreate = connect;
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xDestroy = disconnect;
    module.xOpen = open;
    module.xClose = close;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    module.xUpdate = update;
    module.xBegin = begin;
    module.xCommit = commit;
    module.xRollback = rollback;
    module.xSavepoint = savepoint;
    module.xRelease = release;
    module.xRollbackTo = rollbackTo;
    return module;
}

} // namespace

void registerSessionTables(sqlite3* db) {
    static const sqlite3_module module = makeModule();
    const int status =
        sqlite3_create_module_v2(db, kSessionTableModule, &module, new ConnectionRows(),
                                 [](void* rows) { delete static_cast<ConnectionRows*>(rows); });
    if (status != SQLITE_OK)
        throw ServerError(6550, QStringLiteral("não foi possível registrar as tabelas da sessão"));
}

} // namespace server
