#include "DialectFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/RowStore.h"
#include "platform/db/SqliteDriver.h"

#include <QString>
#include <sqlite3.h>

using platform::db::Variant;
using platform::db::VarType;

namespace {

std::string text(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return bytes ? bytes : "NULL";
}

DialectTest* fixture(sqlite3_context* context) {
    return static_cast<DialectTest*>(sqlite3_user_data(context));
}

std::string cellText(const Variant& value) {
    if (value.isNullOrEmpty())
        return "NULL";
    switch (value.type()) {
    case VarType::Double:
    case VarType::Single:
    case VarType::Currency:
    case VarType::DateTime:
        return QString::number(value.toDouble(), 'g', 15).toStdString();
    case VarType::String:
    case VarType::WideString:
        return value.toString().toStdString();
    default:
        return std::to_string(value.toInt64());
    }
}

} // namespace

// Accessors the C callbacks use; the fixture's members stay protected for the tests.
struct FakeServer {
    static void log(sqlite3_context* context, const std::string& call) {
        fixture(context)->calls.push_back(call);
    }
    static void countPrice(sqlite3_context* context) { ++fixture(context)->priceLookups; }
};

namespace {

void registerFake(sqlite3* db, DialectTest* test, const char* name, int argc,
                  void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8, test, function, nullptr, nullptr,
                               nullptr);
}

void registerFakes(sqlite3* db, DialectTest* test) {
    registerFake(db, test, "SYSDATE", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        sqlite3_result_double(c, 45000.75);
    });
    registerFake(db, test, "USER", 0, [](sqlite3_context* c, int, sqlite3_value**) {
        sqlite3_result_text(c, "ANA", -1, SQLITE_STATIC);
    });
    registerFake(db, test, "KORVA.SET_ROLE", 2, [](sqlite3_context* c, int, sqlite3_value** v) {
        if (text(v[1]) != "SEGREDO")
            sqlite3_result_error(c, "ORA-01979: senha ausente ou inválida para o papel", -1);
        else
            FakeServer::log(c, "SET_ROLE(" + text(v[0]) + ")");
    });
    registerFake(db, test, "KORVA.PKG_KORVA.GET_EMPRESA", 0,
                 [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 3); });
    registerFake(db, test, "KORVA.PKG_KORVA.SET_EMPRESA", 1,
                 [](sqlite3_context* c, int, sqlite3_value** v) {
                     FakeServer::log(c, "SET_EMPRESA(" + text(v[0]) + ")");
                 });
    registerFake(
        db, test, "KORVA.SET_NLS_PARAMETERS", 0,
        [](sqlite3_context* c, int, sqlite3_value**) { FakeServer::log(c, "SET_NLS_PARAMETERS"); });
    registerFake(db, test, "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0,
                 [](sqlite3_context* c, int, sqlite3_value**) {
                     FakeServer::log(c, "GRAVA_INCONSISTENCIA");
                 });
    registerFake(db, test, "KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0,
                 [](sqlite3_context* c, int, sqlite3_value**) {
                     FakeServer::log(c, "ZERA_INCONSISTENCIA");
                 });
    registerFake(db, test, "KORVA.PKG_ERRO.MENSAGEM_ERRO", 1,
                 [](sqlite3_context* c, int, sqlite3_value** v) {
                     const std::string message = "Legível: " + text(v[0]);
                     sqlite3_result_text(c, message.c_str(), -1, SQLITE_TRANSIENT);
                 });
    registerFake(db, test, "KORVA.PERMISSAO_EMPRESA", 1,
                 [](sqlite3_context* c, int, sqlite3_value** v) {
                     sqlite3_result_int(c, sqlite3_value_int(v[0]) == 2 ? 0 : 1);
                 });
    // Price of material m: m * 10, none for material 99.
    const auto price = [](sqlite3_context* c, int, sqlite3_value** v) {
        FakeServer::countPrice(c);
        if (sqlite3_value_int(v[0]) == 99)
            sqlite3_result_null(c);
        else
            sqlite3_result_double(c, sqlite3_value_int(v[0]) * 10.0);
    };
    registerFake(db, test, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 2, price);
    registerFake(db, test, "KORVA_MAT.F_VALOR_ULTIMA_ENTRADA", 5, price);
    registerFake(db, test, "KORVA_MAT.CUSTO_MEDIO", 3,
                 [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_null(c); });
}

} // namespace

void DialectTest::SetUp() {
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    for (const char* schema :
         {"KORVA", "KORVA_MAT", "KORVA_VEN", "KORVA_GER", "KORVA_RH", "KORVA_FIS"})
        sqlite(std::string("ATTACH DATABASE ':memory:' AS ") + schema);
    sqlite("CREATE TABLE DUAL(DUMMY TEXT); INSERT INTO DUAL VALUES ('X')");
    server::registerOracleFunctions(db);
    registerFakes(db, this);
    auto shared = std::shared_ptr<const platform::db::SqlDialect>(
        &dialect, [](const platform::db::SqlDialect*) {});
    connection = platform::db::SqliteDriver(shared, nullptr).attach(db);
}

void DialectTest::TearDown() {
    connection.reset();
    sqlite3_close(db);
}

void DialectTest::sqlite(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message << "\n" << sql;
}

Rows DialectTest::rows(const std::string& oracleSql, const platform::db::ParamValues& params) {
    Rows result;
    try {
        auto cursor = connection->query(QString::fromStdString(oracleSql), params);
        platform::db::RowStore fetched(static_cast<int>(cursor->columns().size()));
        while (cursor->fetch(fetched)) {
        }
        for (int row = 0; row < fetched.rowCount(); ++row) {
            result.emplace_back();
            for (int column = 0; column < fetched.columnCount(); ++column)
                result.back().push_back(cellText(fetched.value(row, column)));
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\nOracle: " << oracleSql;
    }
    return result;
}

void DialectTest::execute(const std::string& oracleSql, const platform::db::ParamValues& params) {
    try {
        connection->execute(QString::fromStdString(oracleSql), params);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\nOracle: " << oracleSql;
    }
}

std::string DialectTest::failure(const std::string& oracleSql,
                                 const platform::db::ParamValues& params) {
    try {
        connection->execute(QString::fromStdString(oracleSql), params);
    } catch (const platform::db::DatabaseError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for: " << oracleSql;
    return {};
}

std::vector<std::string> DialectTest::translate(const std::string& oracleSql) const {
    return dialect.translate(oracleSql);
}
